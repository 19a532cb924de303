/*
 * Draws small hand-built scenes and judges the result by the colour of chosen pixels. Tests add
 * meshes, an effect or a UI tree to the fixture's engine, step it by a frame, let FrameRenderer
 * draw that state and read the picture back. Sample points are worked out from the fixed scale of
 * 30 pixels per unit or from UI anchors, so a change to the screen size or the camera means
 * reworking them. Lit shapes are checked against loose bounds, flat UI panels against exact
 * values.
 */
#include <gtest/gtest.h>

#include "FrameRenderer.hpp"
#include "SceneRenderer.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/Canvas.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/InputField.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/RectTransform.hpp"
#include "platform/Text.hpp"

namespace pirrowick::app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::MeshShape;
using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

/// A side view like a level's: an orthographic camera 10 units high (30 px per unit), centred on
/// the origin; the screen is 400 × 300 pixels.
class RendererTest : public testing::Test {
protected:
    // The orthographic size is half the visible height, so 5 gives 10 units over 300 pixels.
    // Across, 400 / 30 shows about 13.3 units: anything centred beyond x = ±6.6 is at least half
    // cut off.
    void SetUp() override {
        m_engine.setScreenSize({kWidth, kHeight});
        GameObject& cameraObject = m_engine.scene().createObject("Main Camera");
        cameraObject.transform().setPosition({0, 0, -10});
        auto& camera = cameraObject.addComponent<engine::Camera>();
        camera.setProjection(engine::Projection::Orthographic);
        camera.setOrthographicSize(5.0f);
        camera.setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    }

    // Returns the new object so that a test can still change it before drawing, as the
    // spinning-ring test does with its rotation. The material name matters as much as the shape,
    // since the look is picked from it.
    GameObject& mesh(const std::string& name, MeshShape shape, const std::string& material, Color colour,
                     Vector3 position, Vector3 scale) {
        GameObject& object = m_engine.scene().createObject(name);
        object.transform().setPosition(position);
        object.transform().setLocalScale(scale);
        object.addComponent<MeshRenderer>(shape, Material::create(material, colour));
        return object;
    }

    /// Screen pixel (origin top left) of a world point.
    static ImVec2 pixelOf(float x, float y) { return {kWidth / 2.0f + x * 30.0f, kHeight / 2.0f - y * 30.0f}; }

    // The engine steps first, so the draw sees objects added or moved since the last frame. Both
    // calls get the same 1/120 s step.
    PngImage render() {
        m_engine.frame(1.0 / 120.0);
        m_renderer.render(m_engine, kWidth, kHeight, 1.0f / 120.0f);
        return m_renderer.picture();
    }

    engine::Engine m_engine;
    FrameRenderer m_renderer{nullptr, nullptr, 1.0f};
};

TEST_F(RendererTest, MaterialNamesPickTheLook) {
    EXPECT_EQ(SceneRenderer::lookFor("Ring/Red"), SceneRenderer::Look::Ring);
    EXPECT_EQ(SceneRenderer::lookFor("Ring/Hidden"), SceneRenderer::Look::HiddenRing);
    EXPECT_EQ(SceneRenderer::lookFor("Ring/QuestionMark"), SceneRenderer::Look::QuestionMark);
    EXPECT_EQ(SceneRenderer::lookFor("Pole/Rod"), SceneRenderer::Look::PoleRod);
    EXPECT_EQ(SceneRenderer::lookFor("Pole/Base"), SceneRenderer::Look::PoleBase);
    EXPECT_EQ(SceneRenderer::lookFor("Block/Bar"), SceneRenderer::Look::BlockBar);
    EXPECT_EQ(SceneRenderer::lookFor("Hint/Cross"), SceneRenderer::Look::HintCross);
    // A name that matches no known look falls back to the plain shape.
    EXPECT_EQ(SceneRenderer::lookFor("Whatever"), SceneRenderer::Look::Shape);
}

TEST_F(RendererTest, RingsShowTheirColourAndASpinningRingNarrows) {
    // Two red rings 2 units wide, 0.5 high: one front on, one turned 75° about the vertical axis.
    mesh("Front", MeshShape::Torus, "Ring/Red", Color{0.9f, 0.1f, 0.1f}, {-3, 0, 0}, {2, 0.5f, 2});
    GameObject& turned = mesh("Turned", MeshShape::Torus, "Ring/Red", Color{0.9f, 0.1f, 0.1f}, {3, 0, 0}, {2, 0.5f, 2});
    // Seen from the front, a flat width of 60 pixels turned by 75° shrinks to 60 × cos 75°, about
    // 16 pixels. That sits between the bounds below: more than 8, and less than 0.6 of the
    // front-on width.
    turned.transform().setEulerAngles({0, 75, 0});
    const PngImage image = render();

    auto redWidth = [&](float centreX) {
        const ImVec2 c = pixelOf(centreX, 0);
        // The ring is 0.5 × 30 = 15 pixels high, so 5 below the centre is still inside its lower
        // half of 7.5.
        const int y = static_cast<int>(c.y) + 5; // below the mark, on the band
        int width = 0;
        for (int x = 0; x < kWidth; ++x) {
            const auto p = image.at(x, y);
            // The distance limit keeps the two red rings apart: their centres are at x = 110 and x
            // = 290, so the ranges 51 to 169 and 231 to 349 never meet.
            if (std::abs(x - c.x) < 60 && p.r > 120 && p.g < 80 && p.b < 80) {
                ++width;
            }
        }
        return width;
    };
    const int front = redWidth(-3);
    const int side = redWidth(3);
    EXPECT_GE(front, 50); // 2 units × 30 px, less the shaded rim
    EXPECT_LE(front, 62);
    EXPECT_LT(side, front * 0.6);
    // The lower bound makes sure the turned ring is narrowed, not missing.
    EXPECT_GT(side, 8);
    // The front-on ring carries its colour's mark (white) in the middle.
    const ImVec2 c = pixelOf(-3, 0);
    const auto mark = image.at(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(mark.g, 200);
    EXPECT_GT(mark.b, 200);
}

TEST_F(RendererTest, HiddenRingsAreDarkWithAQuestionMarkAndPolesStandBehindRings) {
    mesh("Rod", MeshShape::Cylinder, "Pole/Rod", Color{0.8f, 0.7f, 0.55f}, {0, 1, 0}, {0.3f, 4, 0.3f});
    mesh("Base", MeshShape::Cube, "Pole/Base", Color{0.42f, 0.3f, 0.2f}, {0, -1.2f, 0}, {2, 0.4f, 1});
    mesh("Hidden", MeshShape::Torus, "Ring/Hidden", Color{0.18f, 0.18f, 0.2f}, {0, 0, 0}, {2, 0.6f, 2});
    // The camera stands at z = -10, so z = -0.1 puts the mark just in front of the ring. Rod, base
    // and ring all share z = 0, so their positions alone do not say which one covers the others.
    mesh("Mark", MeshShape::Quad, "Ring/QuestionMark", Color::white(), {0, 0, -0.1f}, {0.5f, 0.5f, 1});
    const PngImage image = render();

    // 0.7 units left of centre is on the ring, whose half width is 1, but clear of both the mark
    // (half width 0.25) and the rod (0.15).
    const ImVec2 ring = pixelOf(-0.7f, 0);
    const auto dark = image.at(static_cast<int>(ring.x), static_cast<int>(ring.y) + 4);
    EXPECT_LT(dark.r, 90);
    // The lower bound tells the dark ring from the black background; its own red is 0.18 × 255,
    // about 46.
    EXPECT_GT(dark.r, 15);
    // The question mark: white pixels around the ring's centre.
    int white = 0;
    const ImVec2 c = pixelOf(0, 0);
    // The window is 13 × 17 pixels, close to the 15 × 15 that a 0.5 unit quad covers.
    for (int dy = -8; dy <= 8; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            const auto p = image.at(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
            white += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 5);
    // The rod shows above the ring, in its wood colour.
    const ImVec2 rod = pixelOf(0, 2.5f);
    const auto wood = image.at(static_cast<int>(rod.x), static_cast<int>(rod.y));
    // The material itself has red 204 and blue 140, a gap of 64, so 40 leaves room for shading.
    EXPECT_GT(wood.r, wood.b + 40);
    // The base, brown, below.
    const ImVec2 base = pixelOf(0.6f, -1.2f);
    const auto brown = image.at(static_cast<int>(base.x), static_cast<int>(base.y));
    EXPECT_GT(brown.r, brown.b);
    EXPECT_GT(brown.r, 50);
}

TEST_F(RendererTest, EffectsPlayOnlyWhileActive) {
    GameObject& confetti = m_engine.scene().createObject("Confetti");
    confetti.transform().setPosition({0, 2, 0});
    confetti.addComponent<engine::ParticleEffect>("Confetti", 2.0f);
    m_engine.frame(1.0 / 120.0);
    for (int i = 0; i < 40; ++i) { // a third of a second into the burst
        m_engine.frame(1.0 / 120.0);
    }
    // The background is black and nothing else is in the scene, so each bright pixel counted
    // belongs to the effect.
    auto colourful = [](const PngImage& image) {
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const auto p = image.at(x, y);
                count += (std::max({p.r, p.g, p.b}) > 120) ? 1 : 0;
            }
        }
        return count;
    };
    m_renderer.render(m_engine, kWidth, kHeight, 1.0f / 120.0f);
    EXPECT_GT(colourful(m_renderer.picture()), 200);
    // Switching the object off must clear pieces already in flight at once: one frame later not a
    // single bright pixel may remain.
    confetti.setActive(false);
    m_engine.frame(1.0 / 120.0);
    m_renderer.render(m_engine, kWidth, kHeight, 1.0f / 120.0f);
    EXPECT_EQ(colourful(m_renderer.picture()), 0);
}

TEST_F(RendererTest, UiTreeDrawsPanelsTextsButtonsAndMaskedFields) {
    GameObject& canvas = m_engine.scene().createObject("Canvas");
    canvas.addComponent<engine::RectTransform>().stretchOverParent();
    canvas.addComponent<engine::Canvas>();
    // A green panel over the left half.
    GameObject& panel = m_engine.scene().createObject("Panel", &canvas.transform());
    auto& panelRect = panel.addComponent<engine::RectTransform>();
    // Anchors from 0 to 0.5 across and 0 to 1 up, with no extra size, give 200 × 300 pixels on the
    // left.
    panelRect.setAnchors({0, 0}, {0.5f, 1});
    panelRect.setSizeDelta({0, 0});
    panel.addComponent<engine::Image>().setColor({0.1f, 0.7f, 0.2f, 1});
    // A button with the undo picture, greyed as the undo button is when there is nothing to undo.
    GameObject& undo = m_engine.scene().createObject("Undo", &canvas.transform());
    undo.addComponent<engine::RectTransform>().place({0.75f, 0.5f}, {80, 80});
    auto& undoImage = undo.addComponent<engine::Image>();
    undoImage.setPicture("undo");
    undoImage.setColor({0.5f, 0.5f, 0.5f, 1});
    undo.addComponent<engine::Button>();
    // A caption and a password field.
    GameObject& caption = m_engine.scene().createObject("Caption", &canvas.transform());
    caption.addComponent<engine::RectTransform>().place({0.25f, 0.85f}, {180, 40});
    caption.addComponent<engine::Text>("Level 3").setFontSize(30);
    GameObject& password = m_engine.scene().createObject("Password", &canvas.transform());
    password.addComponent<engine::RectTransform>().place({0.25f, 0.3f}, {160, 36});
    password.addComponent<engine::Image>().setColor(Color::white());
    auto& field = password.addComponent<engine::InputField>();
    field.setContentType(engine::ContentType::Password);
    field.setText("secret");

    const PngImage image = render();
    const auto green = image.at(20, 150);
    // The panel is drawn flat, so its colour is exact: 0.1, 0.7 and 0.2 times 255 round to 26, 179
    // and 51.
    EXPECT_EQ(green.r, 26);
    EXPECT_EQ(green.g, 179);
    EXPECT_EQ(green.b, 51);
    // The caption's white glyphs over the panel.
    int white = 0;
    // Anchors count from the bottom and pixels from the top: 0.85 up is row 45, so the 40 high
    // caption covers rows 25 to 65 and the window lies within it.
    for (int y = 30; y < 60; ++y) {
        for (int x = 30; x < 170; ++x) {
            const auto p = image.at(x, y);
            white += (p.r > 220 && p.g > 220 && p.b > 220) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 40);
    // The undo button: a darkened plate with a lighter icon in the middle of the right half.
    const auto plate = image.at(300 - 30, 150 - 30);
    EXPECT_LT(plate.r, 60);
    EXPECT_GT(plate.b, plate.r);
    // The password field shows stars, not the text: dark marks inside the white box.
    int ink = 0;
    // The field covers x 20 to 180 and y 192 to 228. Staying a few pixels inside keeps its edge
    // and the green panel out of the count.
    for (int y = 195; y < 225; ++y) {
        for (int x = 25; x < 175; ++x) {
            const auto p = image.at(x, y);
            ink += (p.r < 80 && p.g < 80 && p.b < 80) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 8);
    // Dark pixels alone cannot tell stars from letters, so the masking itself is checked here: six
    // characters, six stars.
    EXPECT_EQ(field.displayText(), "******");
}

} // namespace
} // namespace pirrowick::app

namespace pirrowick::app {
namespace {

TEST_F(RendererTest, TypingIntoAFieldInTheWindowReachesTheGameAndStaysMasked) {
    GameObject& canvas = m_engine.scene().createObject("Canvas");
    canvas.addComponent<engine::RectTransform>().stretchOverParent();
    canvas.addComponent<engine::Canvas>();
    GameObject& box = m_engine.scene().createObject("Password", &canvas.transform());
    box.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {240, 40});
    box.addComponent<engine::Image>().setColor(Color::white());
    auto& field = box.addComponent<engine::InputField>();
    field.setId("LOGIN_PASSWORD");
    field.setContentType(engine::ContentType::Password);
    std::vector<std::string> changes;
    // The listener reads the field while it is being told of the change, so the last entry also
    // proves that the new text was stored before the call.
    field.onValueChanged().add([&](const std::string& id) { changes.push_back(id + "=" + field.text()); });

    // The fixture makes no ImGui context of its own; this relies on the one that exists once the
    // renderer member is built.
    ImGuiIO& io = ImGui::GetIO();
    auto frame = [&] {
        m_engine.frame(1.0 / 120.0);
        m_renderer.render(m_engine, kWidth, kHeight, 1.0f / 120.0f, 1.0f, true);
    };
    // ImGui finds what the mouse is over from windows it has already laid out, so the field must
    // be drawn once before the click.
    frame();
    // A click in the field gives it the keyboard; then the player types.
    io.MousePos = {kWidth / 2.0f, kHeight / 2.0f};
    io.MouseDown[0] = true;
    frame();
    // Press and release need a frame each, because ImGui compares the button's state from one
    // frame to the next.
    io.MouseDown[0] = false;
    frame();
    EXPECT_TRUE(m_renderer.ui().editingText());
    io.AddInputCharactersUTF8("s3cr");
    frame();
    // The second batch must add to the first, not replace it.
    io.AddInputCharactersUTF8("et");
    frame();
    frame();
    EXPECT_EQ(field.text(), "s3cret");
    EXPECT_EQ(field.displayText(), "******");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), "LOGIN_PASSWORD=s3cret");
    // The game changing the text shows in the field as soon as the player stops editing.
    io.MousePos = {5, 5};
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    EXPECT_FALSE(m_renderer.ui().editingText());
    field.setText("");
    frame();
    frame();
    // Two frames have passed since the text was cleared, so an edit buffer writing the old text
    // back would show here.
    EXPECT_EQ(field.text(), "");
}

} // namespace
} // namespace pirrowick::app

namespace pirrowick::app {
namespace {

TEST_F(RendererTest, OnAHighDensityOutputEverythingKeepsItsPlaceAtTwiceThePixels) {
    mesh("Ring", MeshShape::Torus, "Ring/Blue", Color{0.1f, 0.2f, 0.9f}, {3, 0, 0}, {2, 0.5f, 2});
    GameObject& canvas = m_engine.scene().createObject("Canvas");
    canvas.addComponent<engine::RectTransform>().stretchOverParent();
    canvas.addComponent<engine::Canvas>();
    GameObject& corner = m_engine.scene().createObject("Corner", &canvas.transform());
    // 40 × 40 with its top-left corner 20 units in from the screen's top-left corner.
    corner.addComponent<engine::RectTransform>().place({0, 1}, {40, 40}, {20, -20});
    corner.addComponent<engine::Image>().setColor({1, 0.5f, 0, 1});
    m_engine.frame(1.0 / 120.0);
    // The engine's screen stays 400 × 300 (the window's logical size); the output is 800 × 600.
    m_renderer.render(m_engine, 2 * kWidth, 2 * kHeight, 1.0f / 120.0f);
    const PngImage image = m_renderer.picture();
    ASSERT_EQ(image.width, 2 * kWidth);
    // Logical (272, 150) becomes (544, 300) on the output. The ring is now 30 pixels high, so 6
    // below the centre is still on it.
    const ImVec2 ring = pixelOf(3 - 0.6f, 0);
    const auto blue = image.at(static_cast<int>(2 * ring.x), static_cast<int>(2 * ring.y) + 6);
    EXPECT_GT(blue.b, 150);
    EXPECT_LT(blue.r, 80);
    for (const auto& [x, y] : {std::pair{42, 42}, std::pair{118, 118}}) { // inside 40 ... 120
        const auto orange = image.at(x, y);
        EXPECT_EQ(orange.r, 255) << x;
        // Green is 0.5 × 255 = 127.5, rounded up to 128.
        EXPECT_EQ(orange.g, 128) << x;
    }
    // These points lie 3 pixels beyond the left and bottom edges. Only full red is ruled out,
    // which leaves room for a softened edge.
    for (const auto& [x, y] : {std::pair{37, 80}, std::pair{80, 123}}) {
        EXPECT_NE(image.at(x, y).r, 255) << x << "," << y;
    }
}

} // namespace
} // namespace pirrowick::app
