/*
 * Flattens the 3D scene into 2D painter calls, drawn from far to near. draw() stores the camera,
 * the target height and the pixel scale, which project() and unitAt() then read, so these helpers
 * depend on draw() having set them. It gathers visible meshes, non-empty texts and playing effects
 * into m_items, sorts them, and passes each to its own draw method. A mesh's material name
 * decides, through lookFor(), both its rank in the sort and the way it is drawn. Effects are
 * likewise chosen by name.
 */
#include "SceneRenderer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ColourPalette.hpp"
#include "ScenePainter.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/TextMesh.hpp"

namespace pirrowick::app {

namespace {

using engine::Vector3;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool containsNoCase(std::string_view text, std::string_view part) {
    // A longer part can never match; an empty part matches any text, as the inner loop finds no
    // difference.
    if (part.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < part.size() && same; ++j) {
            // The casts matter because std::tolower is undefined for negative values, which a
            // plain char can hold.
            same = std::tolower(static_cast<unsigned char>(text[i + j])) ==
                   std::tolower(static_cast<unsigned char>(part[j]));
        }
        if (same) {
            return true;
        }
    }
    return false;
}

Rgba toRgba(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

/// Draw order among things at the same depth: rods behind rings, bars and marks in front.
int orderOf(SceneRenderer::Look look) {
    using L = SceneRenderer::Look;
    // Ranks only decide between things in the same depth bucket; Look::Shape is not listed and
    // gets the 3 below.
    switch (look) {
    case L::PoleRod: return 0;
    case L::Platform: return 0;
    case L::Slot: return 1;
    case L::PoleBase: return 2;
    case L::Shape: return 3;
    case L::Ring:
    case L::HiddenRing:
    case L::PlayerRing: return 4;
    case L::QuestionMark:
    case L::CheckMark: return 5;
    case L::BlockBar: return 6;
    case L::HintTick:
    case L::HintCross:
    case L::HintFull: return 7;
    case L::Hand: return 9;
    }
    return 3;
}

// Texts and effects rank above the hints (7) but below the hand (9), which therefore stays on top
// at equal depth.
constexpr int kTextOrder = 8;
constexpr int kEffectOrder = 8;
constexpr float kDepthBucket = 0.05f; // world units: closer than this counts as the same depth

} // namespace

SceneRenderer::Look SceneRenderer::lookFor(std::string_view name) {
    // The exact Ring/ names must be tested before the Ring/ prefix, or hidden rings and question
    // marks would be drawn as ordinary rings.
    if (name == "Ring/Hidden") {
        return Look::HiddenRing;
    }
    if (name == "Ring/QuestionMark" || name == "Map/QuestionMark") {
        return Look::QuestionMark;
    }
    if (startsWith(name, "Ring/")) {
        return Look::Ring;
    }
    if (name == "Pole/Rod") {
        return Look::PoleRod;
    }
    if (name == "Pole/Base") {
        return Look::PoleBase;
    }
    if (name == "Block/Bar") {
        return Look::BlockBar;
    }
    if (name == "ExtraPole/Slot") {
        return Look::Slot;
    }
    if (name == "Hint/Tick") {
        return Look::HintTick;
    }
    if (name == "Hint/Cross") {
        return Look::HintCross;
    }
    if (name == "Hint/Full") {
        return Look::HintFull;
    }
    if (name == "Hint/Hand") {
        return Look::Hand;
    }
    if (name == "Map/CheckMark") {
        return Look::CheckMark;
    }
    if (name == "Map/PlayerRing") {
        return Look::PlayerRing;
    }
    if (name == "Map/Plate" || name == "Map/Completed" || name == "Map/Upcoming") {
        return Look::Platform;
    }
    // Unknown names are still drawn, by their mesh shape and material colour.
    return Look::Shape;
}

SceneRenderer::Projected SceneRenderer::project(Vector3 centre, Vector3 right, Vector3 up) const {
    // right and up are world offsets from the centre. Projecting their end points and subtracting
    // the centre gives their screen directions and lengths, with perspective included.
    Projected p;
    const Vector3 c = m_camera->worldToScreenPoint(centre);
    // A centre at or before the near plane returns before visible is set; callers test that flag
    // before using the other fields.
    if (c.z <= m_camera->nearClip()) {
        return p;
    }
    const Vector3 r = m_camera->worldToScreenPoint(centre + right);
    const Vector3 u = m_camera->worldToScreenPoint(centre + up);
    p.x = c.x * m_scale;
    // Camera y grows upwards and the painter's downwards, so positions are mirrored in the height
    // (100 in a height of 600 becomes 500 at scale 1) and the offsets below change sign.
    p.y = m_height - c.y * m_scale;
    p.rightX = (r.x - c.x) * m_scale;
    p.rightY = -(r.y - c.y) * m_scale;
    p.upX = (u.x - c.x) * m_scale;
    p.upY = -(u.y - c.y) * m_scale;
    p.depth = c.z;
    p.visible = true;
    return p;
}

float SceneRenderer::unitAt(Vector3 point) const {
    // The pixel length of one world unit along x at this depth. There is no near plane test here,
    // so drawEffect() calls it only after project() succeeded.
    const Vector3 a = m_camera->worldToScreenPoint(point);
    const Vector3 b = m_camera->worldToScreenPoint(point + Vector3{1, 0, 0});
    return std::abs(b.x - a.x) * m_scale;
}

void SceneRenderer::draw(engine::Engine& engine, ScenePainter& painter, float width, float height) {
    Rgba background{0.1f, 0.1f, 0.15f, 1.0f};
    m_camera = engine.scene().mainCamera();
    m_height = height;
    const engine::Vector2 screen = engine.screenSize();
    // Converts engine screen pixels to target pixels by height alone: a 1280 high screen drawn 640
    // high gives 0.5. The fallback avoids dividing by zero.
    m_scale = screen.y > 0 ? height / screen.y : 1.0f;
    if (m_camera != nullptr) {
        background = toRgba(m_camera->backgroundColor());
        // The backdrop must cover the whole area, so the camera colour's own alpha is ignored.
        background.a = 1.0f;
    }
    // Lighter at the top, darker at the bottom.
    painter.backdrop({width, height}, Rgba::mix(background, Rgba{1, 1, 1, 1}, 0.12f), background.scaled(0.7f));
    // Without a camera only the backdrop in the default colour appears, since everything below
    // projects through m_camera.
    if (m_camera == nullptr) {
        return;
    }

    // The list holds raw component addresses, so it is rebuilt on every call and used only within
    // it.
    m_items.clear();
    const auto depthOf = [this](Vector3 world) { return m_camera->worldToScreenPoint(world).z; };
    engine.scene().forEachComponent<engine::MeshRenderer>([&](engine::MeshRenderer& mesh) {
        if (!mesh.isVisible()) {
            return;
        }
        Item item;
        item.mesh = &mesh;
        item.depth = depthOf(mesh.transform().position());
        item.order = orderOf(lookFor(mesh.sharedMaterial()->name()));
        m_items.push_back(item);
    });
    engine.scene().forEachComponent<engine::TextMesh>([&](engine::TextMesh& text) {
        if (!text.isActiveAndEnabled() || text.text().empty()) {
            return;
        }
        Item item;
        item.text = &text;
        item.depth = depthOf(text.transform().position());
        item.order = kTextOrder;
        m_items.push_back(item);
    });
    engine.scene().forEachComponent<engine::ParticleEffect>([&](engine::ParticleEffect& effect) {
        if (!effect.isPlaying()) {
            return;
        }
        Item item;
        item.effect = &effect;
        item.depth = depthOf(effect.transform().position());
        item.order = kEffectOrder;
        m_items.push_back(item);
    });
    // Far to near; at the same depth by kind, then in creation order (the sort is stable).
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        // Whole buckets keep the ordering consistent, as the sort requires; a pairwise "nearly
        // equal" test would not. Depths 10.01 and 10.04 both fall in bucket 200, so order decides,
        // while 10.06 falls in 201 and is drawn first.
        const auto bucketA = static_cast<long>(std::floor(a.depth / kDepthBucket));
        const auto bucketB = static_cast<long>(std::floor(b.depth / kDepthBucket));
        if (bucketA != bucketB) {
            return bucketA > bucketB;
        }
        return a.order < b.order;
    });
    for (const Item& item : m_items) {
        // Each item was given one component above, and that pointer selects the draw method.
        if (item.mesh != nullptr) {
            drawMesh(*item.mesh, painter);
        } else if (item.text != nullptr) {
            drawText(*item.text, painter);
        } else if (item.effect != nullptr) {
            drawEffect(*item.effect, painter);
        }
    }
}

void SceneRenderer::drawMesh(const engine::MeshRenderer& mesh, ScenePainter& painter) const {
    const engine::Material& material = *mesh.sharedMaterial();
    const engine::Transform& t = mesh.transform();
    const Vector3 centre = t.position();
    const Vector3 scale = t.lossyScale();
    const engine::Quaternion q = t.rotation();
    const Look look = lookFor(material.name());
    const Rgba tint = toRgba(material.color());
    Painter& p = painter.painter();

    // Rings and other turning things: their size as seen front on, their turn from the rotation.
    if (look == Look::Ring || look == Look::HiddenRing || look == Look::PlayerRing || look == Look::Slot ||
        (look == Look::Shape && mesh.shape() == engine::MeshShape::Torus)) {
        // The half sizes are passed unrotated on purpose: ScenePainter::ring() narrows the band
        // from facing, so projecting the turned axes would narrow it twice.
        const Projected front = project(centre, {scale.x * 0.5f, 0, 0}, {0, scale.y * 0.5f, 0});
        if (!front.visible) {
            return;
        }
        const float halfWidth = std::hypot(front.rightX, front.rightY);
        // Keeps a distant ring at least 4 pixels high in total.
        const float halfHeight = std::max(2.0f, std::hypot(front.upX, front.upY));
        const Vector3 forward = q * Vector3{0, 0, 1};
        const Vector3 right = q * Vector3{1, 0, 0};
        ScenePainter::RingLook ring;
        ring.fill = tint;
        ring.hidden = look == Look::HiddenRing;
        // An unturned ring has facing 1. A half turn gives -1, which draws the full width again
        // but without the mark.
        ring.facing = forward.z;
        ring.side = -forward.x;
        // The minus sign follows from y pointing down on screen. The threshold matters for a ring
        // that only spins about the vertical: past a quarter turn right.x is negative, and atan2
        // would report a roll of π and turn the ring upside down.
        ring.roll = std::abs(right.y) > 1e-3f ? std::atan2(-right.y, right.x) : 0.0f;
        if (look == Look::Ring) {
            // lookFor() returns Look::Ring only for names starting with Ring/, so dropping 5
            // characters is within range: Ring/Red looks up Red. A name the palette lacks leaves
            // the ring without a mark.
            if (const auto entry = ColourPalette::byName(std::string_view(material.name()).substr(5))) {
                ring.hasMark = true;
                ring.mark = entry->mark;
            }
        }
        if (look == Look::Slot) {
            // The clamp keeps the bar faintly visible, between 10% and 60%, whatever the
            // material's alpha.
            const ImU32 faint = Painter::colour(1, 1, 1, std::clamp(tint.a, 0.1f, 0.6f));
            p.rect({front.x - halfWidth, front.y - halfHeight * 0.35f}, {front.x + halfWidth, front.y + halfHeight * 0.35f},
                   faint);
            return;
        }
        painter.ring({front.x, front.y}, halfWidth, halfHeight, ring);
        return;
    }

    // Unlike the rings, these axes are turned by the rotation before projecting, so the extents
    // follow the object's pose.
    const Projected at = project(centre, q * Vector3{scale.x * 0.5f, 0, 0}, q * Vector3{0, scale.y * 0.5f, 0});
    if (!at.visible) {
        return;
    }
    // Only the lengths go on to the sprite helpers, which draw upright; the direction of the axes
    // matters only in the quad fallback at the end.
    const float halfW = std::max(1.0f, std::hypot(at.rightX, at.rightY));
    const float halfH = std::max(1.0f, std::hypot(at.upX, at.upY));
    switch (look) {
    case Look::PoleRod:
        // Screen y grows downwards, so the bottom of the rod is at +halfH.
        painter.pole({at.x, at.y + halfH}, {at.x, at.y - halfH}, halfW, tint);
        return;
    case Look::PoleBase:
        painter.base({at.x, at.y}, halfW, halfH, tint);
        return;
    case Look::BlockBar:
        painter.block({at.x, at.y}, halfW, halfH);
        return;
    case Look::QuestionMark:
        // The larger half extent, doubled, sets the size, so the sign keeps its size when turned
        // edge on; the hints below do the same.
        painter.questionMark({at.x, at.y}, 2.0f * std::max(halfW, halfH), tint.a);
        return;
    case Look::HintTick:
        painter.hint({at.x, at.y}, 2.0f * std::max(halfW, halfH), ScenePainter::Hint::Tick);
        return;
    case Look::HintCross:
        painter.hint({at.x, at.y}, 2.0f * std::max(halfW, halfH), ScenePainter::Hint::Cross);
        return;
    case Look::HintFull:
        painter.hint({at.x, at.y}, 2.0f * std::max(halfW, halfH), ScenePainter::Hint::Full);
        return;
    case Look::CheckMark:
        painter.hint({at.x, at.y}, 2.0f * std::max(halfW, halfH), ScenePainter::Hint::Tick);
        return;
    case Look::Hand:
        // The object's position is taken as the fingertip, not the middle of the picture.
        painter.hand({at.x, at.y}, 2.0f * halfH, material.picture() == "click");
        return;
    case Look::Platform:
        // A plate seen at a shallow angle keeps a readable height: halfW 100 with halfH 10 is
        // drawn with a half height of 42.
        painter.platform({at.x, at.y}, halfW, std::max(halfH, halfW * 0.42f), tint);
        return;
    default:
        break;
    }
    // Any other shape: its side view in its material's colour.
    switch (mesh.shape()) {
    case engine::MeshShape::Sphere:
        painter.disc({at.x, at.y}, std::max(halfW, halfH), tint);
        return;
    case engine::MeshShape::Cylinder:
    case engine::MeshShape::Capsule:
        // Tall ones look like rods, while flat or equally sized ones look like bases.
        if (halfH > halfW) {
            painter.pole({at.x, at.y + halfH}, {at.x, at.y - halfH}, halfW, tint);
        } else {
            painter.base({at.x, at.y}, halfW, halfH, tint);
        }
        return;
    default:
        // When both axes lie along the screen's, to within 0.01 pixel, the shape can be a plain
        // rectangle, which is cheaper in software.
        if (std::abs(at.rightY) < 0.01f && std::abs(at.upX) < 0.01f) {
            p.rect({at.x - halfW, at.y - halfH}, {at.x + halfW, at.y + halfH}, Painter::colour(tint));
        } else {
            // The corners run round the outline in order, so the quad does not cross itself.
            p.list()->AddQuadFilled({at.x - at.rightX + at.upX, at.y - at.rightY + at.upY},
                                    {at.x + at.rightX + at.upX, at.y + at.rightY + at.upY},
                                    {at.x + at.rightX - at.upX, at.y + at.rightY - at.upY},
                                    {at.x - at.rightX - at.upX, at.y - at.rightY - at.upY}, Painter::colour(tint));
        }
        return;
    }
}

void SceneRenderer::drawText(const engine::TextMesh& text, ScenePainter& painter) const {
    const Vector3 centre = text.transform().position();
    // The text's height in world units. Half of it is projected and doubled again below: 1 world
    // unit at 60 pixels per unit gives upY -30 and a size of 60, with 6 as the minimum.
    const float size = text.characterSize() * text.transform().lossyScale().y;
    const Projected at = project(centre, {0, 0, 0}, {0, size * 0.5f, 0});
    if (!at.visible) {
        return;
    }
    painter.label({at.x, at.y}, std::max(6.0f, 2.0f * std::abs(at.upY)), toRgba(text.color()), text.text());
}

void SceneRenderer::drawEffect(const engine::ParticleEffect& effect, ScenePainter& painter) const {
    const Vector3 centre = effect.transform().position();
    // The zero axes are deliberate: only the position and the near plane test are needed here.
    const Projected at = project(centre, {0, 0, 0}, {0, 0, 0});
    if (!at.visible) {
        return;
    }
    // The effect's x scale enlarges it, but a scale near 0 still leaves a fifth of the normal
    // size.
    const float unit = unitAt(centre) * std::max(0.2f, effect.transform().lossyScale().x);
    const float t = effect.playTime();
    const std::string& name = effect.effectName();
    // Built from the position in hundredths of a unit, so an effect that stays put keeps its
    // pieces from frame to frame while poles differ: (1.5, -0.2) gives 150 × 31 - 20 = 4630.
    const auto seed = static_cast<std::uint32_t>(std::lround(centre.x * 100.0f) * 31 + std::lround(centre.y * 100.0f));
    // The first match wins, so a name containing both star and puff becomes an aura.
    if (containsNoCase(name, "confetti")) {
        painter.confetti({at.x, at.y}, t, unit, seed);
    } else if (containsNoCase(name, "aura") || containsNoCase(name, "star")) {
        painter.starAura({at.x, at.y}, t, unit);
    } else if (containsNoCase(name, "fog") || containsNoCase(name, "puff") || containsNoCase(name, "smoke")) {
        painter.puff({at.x, at.y}, t, unit);
    } else if (containsNoCase(name, "sparkl") || containsNoCase(name, "jump")) {
        painter.sparkle({at.x, at.y}, t, unit);
    } else {
        // Unknown effects repeat the sparkle every half second for as long as they play, whereas
        // the branch above passes the plain time and shows it once.
        painter.sparkle({at.x, at.y}, std::fmod(t, ScenePainter::kSparkleSec), unit);
    }
}

} // namespace pirrowick::app
