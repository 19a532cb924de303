/*
 * Draws the active canvases in sort order and, in the same pass, records the rectangles that
 * pointer input is tested against. Each canvas hands over its elements with a rectangle, an alpha
 * and a depth; the depth decides which list clips still apply and which elements are skipped. An
 * element's components are drawn in a fixed order, picture first and text late, so labels lie on
 * top of plates. Input fields become live ImGui text boxes when interaction is on, and their edits
 * are queued with the engine instead of being written to the field.
 */
#include "UiRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "FontSet.hpp"
#include "Painter.hpp"
#include "SpriteBank.hpp"
#include "platform/Button.hpp"
#include "platform/Canvas.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/InputField.hpp"
#include "platform/RectTransform.hpp"
#include "platform/ScrollList.hpp"
#include "platform/Slider.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"
#include "platform/UiEvents.hpp"

namespace pirrowick::app {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBlockingAlpha = 0.3f; // panels at least this opaque stop the pointer
const Rgba kDefaultPlate = Rgba::hex(0x3D7BE0);
const Rgba kOnwardsPlate = Rgba::hex(0x2FAE52);
// The element that follows the pointer (the tutorial's hand cursor), with its picture below it.
constexpr std::string_view kPointerFollower = "HandCursor";

// The alpha handed over by the canvas multiplies the colour's own, so 0.5 on a half-faded element
// draws at 0.25.
Rgba toRgba(engine::Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

/// How a picture is drawn: a button's plate (in the plate colour times the image colour), an icon or
/// sprite (white or coloured, times the image colour), or a badge (a small disc, with a mark).
enum class Style { Plain, Plate, Sprite, Badge, PlateWithIcon, Card };
// The defaults mean a plain filled rectangle, which is what an empty picture name gets.
struct PictureLook {
    Style style = Style::Plain;
    const Texture* texture = nullptr;
    const Texture* overlay = nullptr; // drawn on a badge
    Rgba plate = kDefaultPlate;       // a plate's own colour (the image colour tints it)
};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Chooses the look from the picture name. The prefixes are tested before the bank's word matching,
// so a name such as "Button/Home" yields a plain plate and not the home icon. Plates go by shape:
// 200 by 100 is wide, 150 by 100 takes the round one.
PictureLook lookOf(std::string_view picture, bool onButton, ImVec2 size, const SpriteBank& sprites) {
    const bool wide = size.x > size.y * 1.6f;
    if (picture.empty()) {
        return {};
    }
    if (startsWith(picture, "Button/")) {
        // The way on (play, next level) stands out in green from the other choices.
        const bool onwards = picture == "Button/Play";
        return {Style::Plate, sprites.get(wide ? Sprite::WidePlate : Sprite::RoundPlate), nullptr,
                onwards ? kOnwardsPlate : kDefaultPlate};
    }
    if (startsWith(picture, "Badge/")) {
        // The six characters cut off are "Badge/". A count badge gets no mark, so its disc stays
        // empty for other content.
        const Texture* mark = picture == "Badge/Count" ? nullptr : sprites.picture(picture.substr(6));
        return {Style::Badge, sprites.get(Sprite::Knob), mark};
    }
    if (picture == "Panel/Card") {
        return {Style::Card, sprites.get(Sprite::Card)};
    }
    if (picture == "Panel/Circle") {
        return {Style::Plate, sprites.get(Sprite::Disc)};
    }
    if (startsWith(picture, "Panel/")) {
        return {Style::Plate, sprites.get(Sprite::Plate)};
    }
    if (picture == "Hand/Click") {
        return {Style::Sprite, sprites.get(Sprite::HandPressed)};
    }
    if (const Texture* t = sprites.picture(picture)) {
        // A button whose own picture is an icon: a plate with the icon on it.
        if (onButton) {
            return {Style::PlateWithIcon, sprites.get(wide ? Sprite::WidePlate : Sprite::RoundPlate), t};
        }
        return {Style::Sprite, t};
    }
    // A name the front end does not know: a button still looks like one.
    if (onButton) {
        return {Style::Plate, sprites.get(wide ? Sprite::WidePlate : Sprite::RoundPlate)};
    }
    return {Style::Sprite, sprites.get(Sprite::Plate)};
}

const Rgba kBadge = Rgba::hex(0xF0552D);

} // namespace

// The pressed component is kept only to be compared by address while drawing, and the values take
// effect in the next draw.
void UiRenderer::setPointer(ImVec2 position, bool held, const engine::Component* pressed) {
    m_pointer = position;
    m_held = held;
    m_pressed = pressed;
}

// Searched backwards because later controls are drawn on top: a button on a panel is recorded
// after the panel's blocker and so is found first. The result points into the list that `draw`
// clears, so it must not be kept past the next draw.
const UiRenderer::Control* UiRenderer::controlAt(ImVec2 point) const {
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if (it->contains(point)) {
            return &*it;
        }
    }
    return nullptr;
}

void UiRenderer::draw(engine::Engine& engine, Painter& painter, const FontSet& fonts, SpriteBank& sprites, float,
                      float height, bool interactive) {
    m_painter = &painter;
    m_fonts = &fonts;
    m_sprites = &sprites;
    m_height = height;
    const engine::Vector2 screen = engine.screenSize();
    // Converts engine screen units to output pixels: a screen 1920 high drawn into 960 pixels
    // gives 0.5. A screen without height falls back to 1.
    m_scale = screen.y > 0 ? height / screen.y : 1.0f;
    m_interactive = interactive;
    // Everything recorded here belongs to one frame, so nothing from the last layout can catch a
    // press.
    m_controls.clear();
    m_fieldCounter = 0;
    m_editingNow = nullptr;
    m_drewFollower = false;

    m_canvases.clear();
    engine.scene().forEachComponent<engine::Canvas>([this](engine::Canvas& canvas) {
        if (canvas.isActiveAndEnabled()) {
            m_canvases.push_back(&canvas);
        }
    });
    // The stable sort keeps canvases with equal order in the order the scene gave them, so they do
    // not swap places between frames.
    std::stable_sort(m_canvases.begin(), m_canvases.end(),
                     [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    for (engine::Canvas* canvas : m_canvases) {
        m_clips.clear();
        m_skipBelowDepth = -1;
        canvas->forEachElement([&](engine::GameObject& object, const engine::Rect& rect, float alpha, int depth) {
            // Elements arrive parent first, so depth alone marks a subtree: with a skipped element
            // at depth 2, those at 3 and deeper are dropped until one at 2 or less arrives and
            // ends the skip.
            if (m_skipBelowDepth >= 0 && depth > m_skipBelowDepth) {
                return;
            }
            m_skipBelowDepth = -1;
            if (object.name() == kPointerFollower) {
                // Without a pointer the follower is left out together with its children.
                if (!m_pointerPresent) {
                    m_skipBelowDepth = depth; // with its picture
                    return;
                }
                m_drewFollower = true;
            }
            drawElement(engine, object, rect, alpha, depth);
        });
        // Lists that were still open at the last element are closed here, so their clips do not
        // cut the next canvas.
        while (!m_clips.empty()) {
            m_painter->popClip();
            m_clips.pop_back();
        }
    }
    // Handed over only after all fields are drawn, because `drawField` compares each field with
    // the one edited in the previous frame.
    m_editing = m_editingNow;
    // Fields that are gone forget what was typed into them.
    if (m_fieldBuffers.size() > 64) {
        m_fieldBuffers.clear();
    }
}

// Draws one element and records its controls. The scroll clip is pushed last, so a list's own
// picture is not cut by it while the elements inside it are, and their controls are recorded after
// the list's and win a press.
void UiRenderer::drawElement(engine::Engine& engine, engine::GameObject& object, const engine::Rect& rect, float alpha,
                             int depth) {
    // Leave the clips of lists this element is not inside.
    while (!m_clips.empty() && m_clips.back().depth >= depth) {
        // For a list at depth 2, an element at 3 stays inside its clip, while the next one at 2 or
        // less closes it.
        m_painter->popClip();
        m_clips.pop_back();
    }
    // The engine's y grows upwards and the output's downwards, so the rectangle is flipped: in an
    // output 1000 high at scale 1, y 100 with height 50 becomes 850 to 900.
    const ImVec2 min{rect.x * m_scale, m_height - (rect.y + rect.height) * m_scale};
    const ImVec2 max{(rect.x + rect.width) * m_scale, m_height - rect.y * m_scale};
    // An element without area draws nothing, takes no press and opens no clip. This comes after
    // the clips are closed, so they stay right even then.
    if (max.x <= min.x || max.y <= min.y) {
        return;
    }
    const auto* rt = object.getComponent<engine::RectTransform>();
    const float textScale = (rt != nullptr ? std::max(0.05f, rt->screenScale().y) : 1.0f) * m_scale;
    const float turn = object.transform().eulerAngles().z; // degrees, counter-clockwise on screen
    // The remainder treats full turns as none: 360 gives 0 and 359.995 gives -0.005, both within
    // the tolerance.
    const bool turned = std::abs(std::remainder(turn, 360.0f)) > 0.01f;
    const ImVec2 centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const ImVec2 half{(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f};

    auto* button = object.getComponent<engine::Button>();
    auto* toggle = object.getComponent<engine::Toggle>();
    auto* slider = object.getComponent<engine::Slider>();
    auto* field = object.getComponent<engine::InputField>();
    auto* image = object.getComponent<engine::Image>();

    // The element's own picture or panel.
    m_face = nullptr;
    if (image != nullptr && image->isActiveAndEnabled()) {
        const Rgba colour = toRgba(image->color(), alpha);
        // A picture decoded at run time goes before the picture name.
        const PictureLook look = image->texture()
                                     ? PictureLook{Style::Sprite, m_sprites->adopt(image->texture())}
                                     : lookOf(image->picture(), button != nullptr || toggle != nullptr,
                                              {max.x - min.x, max.y - min.y}, *m_sprites);
        ImVec2 drawMax = max;
        ImVec2 uvMax{1, 1};
        ImVec2 drawMin = min;
        ImVec2 uvMin{0, 0};
        // The texture is cropped along with the rectangle, so a partly filled picture is cut off
        // and not squashed: an amount of 0.25 on a width of 200 draws 50 pixels with the left
        // quarter of the picture.
        if (image->filled() && image->fillMethod() == engine::FillMethod::Horizontal) {
            drawMax.x = min.x + (max.x - min.x) * image->fillAmount();
            uvMax.x = image->fillAmount();
        } else if (image->filled() && image->fillMethod() == engine::FillMethod::Vertical) {
            // A vertical fill grows from the bottom edge: 0.25 keeps the lowest quarter, with the
            // texture starting at 0.75.
            drawMin.y = max.y - (max.y - min.y) * image->fillAmount();
            uvMin.y = 1.0f - image->fillAmount();
        }
        auto times = [](Rgba a, Rgba b) { return Rgba{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; };
        if (image->filled() && image->fillMethod() == engine::FillMethod::Radial360) {
            // A pie from twelve o'clock, clockwise.
            const float amount = image->fillAmount();
            if (amount > 0.0f) {
                ImDrawList* list = m_painter->list();
                const float r = std::min(half.x, half.y);
                list->PathLineTo(centre);
                // With y pointing down, growing angles run clockwise, so an amount of 0.25 goes
                // from -90 to 0 degrees, twelve to three o'clock.
                list->PathArcTo(centre, r, -kPi / 2, -kPi / 2 + 2 * kPi * amount, 32);
                list->PathFillConvex(Painter::colour(colour));
            }
        } else if (look.style == Style::Plate || look.style == Style::PlateWithIcon) {
            m_painter->spritePart(look.texture, drawMin, drawMax, uvMin, uvMax,
                                  Painter::colour(times(look.plate, colour)));
            // Only plates are remembered as a face, so hover and press shading follows their
            // outline; a button with another kind of picture is shaded over its whole rectangle.
            m_face = look.texture;
            m_faceMin = drawMin;
            m_faceMax = drawMax;
            if (look.overlay != nullptr) {
                // The icon takes 62 percent of the shorter side: on a 100 by 60 button the half
                // side is 30 * 0.62 = 18.6, so it is about 37 pixels across.
                const float side = std::min(half.x, half.y) * 0.62f;
                m_painter->sprite(look.overlay, {centre.x - side, centre.y - side}, {centre.x + side, centre.y + side},
                                  Painter::colour(colour));
            }
        } else if (look.style == Style::Card) {
            // In the panel's own colour; the corners keep their size however big the card is.
            m_painter->nineSlice(look.texture, drawMin, drawMax, SpriteBank::kCardCorner,
                                 SpriteBank::kCardCorner * m_scale, Painter::colour(colour));
        } else if (look.style == Style::Badge) {
            const float r = std::min(half.x, half.y);
            m_painter->sprite(look.texture, {centre.x - r, centre.y - r}, {centre.x + r, centre.y + r},
                              Painter::colour(times(kBadge, colour)));
            if (look.overlay != nullptr) {
                const float s = r * 0.62f;
                // The mark stays white whatever the image colour, but shares its alpha so that
                // disc and mark fade together.
                m_painter->sprite(look.overlay, {centre.x - s, centre.y - s}, {centre.x + s, centre.y + s},
                                  Painter::colour(Rgba{1, 1, 1, colour.a}));
            }
        } else if (look.style == Style::Sprite && look.texture != nullptr) {
            // Icons keep their shape: square in the middle of the element.
            const bool square = look.texture->width == look.texture->height;
            const float side = std::min(half.x, half.y);
            // A square icon in a 200 by 80 element gets a half side of 40 and is drawn 80 by 80 in
            // the middle; other shapes fill the element.
            const ImVec2 h = square ? ImVec2{side, side} : half;
            if (turned) {
                // The engine's angle is in degrees and counter-clockwise, so its sign is turned
                // and it becomes radians: 90 is passed as -pi / 2.
                m_painter->spriteRotated(look.texture, centre, h, -turn * kPi / 180.0f, Painter::colour(colour));
            } else if (square && !image->filled()) {
                m_painter->sprite(look.texture, {centre.x - h.x, centre.y - h.y}, {centre.x + h.x, centre.y + h.y},
                                  Painter::colour(colour));
            } else {
                m_painter->spritePart(look.texture, drawMin, drawMax, uvMin, uvMax, Painter::colour(colour));
            }
        } else {
            m_painter->rect(drawMin, drawMax, Painter::colour(colour));
        }
        // Plain panels stop the pointer; pictures (icons, the hand cursor, decorations) let it through.
        const bool panel = image->picture().empty() && !image->texture();
        // The alpha tested includes the element's fade, so a panel at 0.5 on a canvas part faded
        // to 0.5 counts as 0.25 and lets presses through. Elements with a control of their own are
        // left to record that one instead.
        if (panel && colour.a >= kBlockingAlpha && button == nullptr && toggle == nullptr && slider == nullptr &&
            field == nullptr) {
            m_controls.push_back({ControlKind::Blocker, nullptr, min, max});
        }
    }

    if (button != nullptr) {
        // Hover and press shade the button's own face (its plate or picture), or its rectangle.
        auto shadeFace = [&](Rgba tint) {
            if (m_face != nullptr) {
                m_painter->sprite(m_face, m_faceMin, m_faceMax, Painter::colour(tint));
            } else {
                m_painter->rect(min, max, Painter::colour(tint));
            }
        };
        if (button->isUsable()) {
            const bool hover = Control{ControlKind::Button, nullptr, min, max}.contains(m_pointer);
            // The button darkens only while the press that began on it is held over it, and
            // lightens only when nothing is held. A press begun elsewhere and dragged across it
            // shows neither.
            if (hover && m_held && m_pressed == button) {
                shadeFace(Rgba{0, 0, 0, 0.22f * alpha});
            } else if (hover && !m_held) {
                shadeFace(Rgba{1, 1, 1, 0.14f * alpha});
            }
            m_controls.push_back({ControlKind::Button, engine::Handle<engine::Component>(button), min, max});
        } else if (!button->interactable()) {
            shadeFace(Rgba{0, 0, 0, 0.3f * alpha});
        }
    }

    if (toggle != nullptr) {
        // A switch at the right end of the element.
        const float h = std::min(max.y - min.y, 40.0f * textScale);
        // For an element 60 high at text scale 1 the switch is 40 high and 72 wide, and the knob's
        // centre sits 20 from the end it rests at.
        const float w = h * 1.8f;
        const ImVec2 tMin{max.x - w, centre.y - h / 2};
        const ImVec2 tMax{max.x, centre.y + h / 2};
        const Rgba track = toggle->isOn() ? Rgba::hex(0x38B24A, alpha) : Rgba::hex(0x7A7A86, alpha);
        m_painter->sprite(m_sprites->get(Sprite::Plate), tMin, tMax, Painter::colour(track));
        const float knob = h * 0.42f;
        const float kx = toggle->isOn() ? tMax.x - h / 2 : tMin.x + h / 2;
        m_painter->sprite(m_sprites->get(Sprite::Knob), {kx - knob, centre.y - knob}, {kx + knob, centre.y + knob},
                          Painter::colour(1, 1, 1, alpha));
        if (toggle->isUsable()) {
            // The whole element takes the press, not just the switch at its right end.
            m_controls.push_back({ControlKind::Toggle, engine::Handle<engine::Component>(toggle), min, max});
        }
    }

    if (slider != nullptr) {
        const float h = std::max(4.0f, (max.y - min.y) * 0.22f);
        const float knob = std::min((max.y - min.y) * 0.45f, 22.0f * textScale);
        // The track is inset by the knob's radius so that the knob stays inside the element at
        // both ends.
        const float x0 = min.x + knob;
        const float x1 = max.x - knob;
        const float xv = x0 + (x1 - x0) * slider->normalizedValue();
        m_painter->rect({x0, centre.y - h / 2}, {x1, centre.y + h / 2}, Painter::colour(0.35f, 0.35f, 0.42f, alpha));
        m_painter->rect({x0, centre.y - h / 2}, {xv, centre.y + h / 2}, Painter::colour(Rgba::hex(0x38B24A, alpha)));
        m_painter->sprite(m_sprites->get(Sprite::Knob), {xv - knob, centre.y - knob}, {xv + knob, centre.y + knob},
                          Painter::colour(1, 1, 1, alpha));
        if (slider->isUsable()) {
            // The control spans the track and not the element, because `UiInput` maps the pointer
            // across this rectangle. With an element 200 wide and 40 high at text scale 1, the
            // track runs from 18 to 182, and a pointer at 100 gives 82 / 164 = 0.5, just where the
            // knob is drawn.
            m_controls.push_back({ControlKind::Slider, engine::Handle<engine::Component>(slider), {x0, min.y}, {x1, max.y}});
        }
    }

    if (field != nullptr) {
        drawField(engine, *field, min, max, alpha);
    }

    if (auto* text = object.getComponent<engine::Text>(); text != nullptr && text->isActiveAndEnabled()) {
        const float size = text->fontSize() * textScale;
        const int align = text->alignment() == engine::TextAlignment::Left    ? -1
                          : text->alignment() == engine::TextAlignment::Right ? 1
                                                                              : 0;
        m_painter->textBox(m_fonts->pick(size), size, min, max, Painter::colour(toRgba(text->color(), alpha)), text->text(),
                           align);
    }

    if (auto* list = object.getComponent<engine::ScrollList>(); list != nullptr && list->isActiveAndEnabled()) {
        m_painter->pushClip(min, max);
        m_clips.push_back({depth, min, max});
        m_controls.push_back({ControlKind::Scroll, engine::Handle<engine::Component>(list), min, max});
    }
}

// Draws a field either as plain text, when interaction is off or the field is not usable, or as an
// ImGui text box. The box works on a local copy of the text, and comparing that copy with the
// stored buffer shows what the player changed.
void UiRenderer::drawField(engine::Engine& engine, engine::InputField& field, ImVec2 min, ImVec2 max, float alpha) {
    const float pad = std::min(10.0f, (max.x - min.x) * 0.05f);
    const float size = std::clamp((max.y - min.y) * 0.5f, 12.0f, 40.0f);
    ImFont* font = m_fonts->pick(size);
    if (!m_interactive || !field.isUsable()) {
        const bool empty = field.text().empty();
        const std::string shown = empty ? field.placeholder() : field.displayText();
        const ImU32 colour = empty ? Painter::colour(0.45f, 0.45f, 0.5f, alpha) : Painter::colour(0.1f, 0.1f, 0.12f, alpha);
        // Text longer than the field is cut at its edges.
        m_painter->pushClip(min, max);
        m_painter->textBox(font, size, {min.x + pad, min.y}, {max.x - pad, max.y}, colour, shown, -1);
        m_painter->popClip();
        return;
    }
    // A real text box the player types into; what changes reaches the game as typing.
    std::string& buffer = m_fieldBuffers[&field];
    // The counter restarts with each draw, so a field keeps its ImGui id from frame to frame as
    // long as the same fields are drawn in the same order. The "##" keeps the label from being
    // shown.
    const std::string id = "##field" + std::to_string(m_fieldCounter++);
    ImGui::SetCursorScreenPos({min.x + pad, min.y + ((max.y - min.y) - size - 8.0f) * 0.5f});
    ImGui::PushItemWidth(max.x - min.x - 2 * pad);
    ImGui::PushFont(font);
    // These five colours must match the count popped at the end. The clear backgrounds let the
    // element's own picture show through.
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, Painter::colour(0.1f, 0.1f, 0.12f, alpha));
    ImGui::PushStyleColor(ImGuiCol_TextDisabled, Painter::colour(0.45f, 0.45f, 0.5f, alpha));
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
    if (field.contentType() == engine::ContentType::Password) {
        flags |= ImGuiInputTextFlags_Password;
    } else if (field.contentType() == engine::ContentType::IntegerNumber) {
        flags |= ImGuiInputTextFlags_CharsDecimal;
    }
    // A field that was active in the last frame keeps its buffer, since queued typing may not have
    // reached its text yet and reading it back could undo the player's keys.
    if (m_editing != &field) {
        buffer = field.text(); // the game may have changed it
    }
    char text[512];
    const std::size_t n = std::min(buffer.size(), sizeof(text) - 1);
    std::copy_n(buffer.data(), n, text);
    text[n] = '\0';
    // With the Enter flag the result is true on Enter and not on each edit, so edits are found by
    // comparing the text afterwards.
    const bool submitted = ImGui::InputTextWithHint(id.c_str(), field.placeholder().c_str(), text, sizeof(text), flags);
    if (ImGui::IsItemActive()) {
        m_editingNow = &field;
    }
    if (const std::string typed(text); typed != buffer) {
        // Typing at the end reaches the game as those characters; any other edit as a retype.
        if (typed.size() > buffer.size() && typed.compare(0, buffer.size(), buffer) == 0) {
            engine.ui().queueType(field, typed.substr(buffer.size()), false);
        } else {
            engine.ui().queueType(field, typed, true);
        }
        // Storing the new text keeps the same edit from being queued again in the next frame.
        buffer = typed;
    }
    // Queued after the typing, so text entered in the same frame goes in ahead of its submit.
    if (submitted) {
        engine.ui().queueSubmit(field);
    }
    ImGui::PopStyleColor(5);
    ImGui::PopFont();
    ImGui::PopItemWidth();
    // Recording the whole element makes a press on it belong to the UI; `UiInput` queues nothing
    // for it, as ImGui handles the typing.
    m_controls.push_back({ControlKind::Field, engine::Handle<engine::Component>(&field), min, max});
}

} // namespace pirrowick::app
