/*
 * Turns pieces and effects into tinted sprites, rectangles and text, which go through the shared
 * Painter in the order they are drawn, so shadows and bodies come before what lies on them.
 * Textures come from the sprite bank and fonts from the font set, picked by size on each call.
 * Nothing is remembered between calls: an effect works out its whole picture from the elapsed
 * time, and confetti also from a seed. Confetti, puff and sparkle draw nothing outside their time
 * span, while the star aura has no end of its own.
 */
#include "ScenePainter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "FontSet.hpp"
#include "SpriteBank.hpp"

namespace pirrowick::app {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kConfettiPieces = 48;
constexpr float kGravityUnits = 9.0f; // confetti fall, world units per s²

/// A small deterministic hash, for effect pieces that must look the same in every frame.
float hash01(std::uint32_t seed, std::uint32_t i) {
    std::uint32_t h = seed * 0x9E3779B1u + i * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so the result covers 0 to 1 with both ends included.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// confetti() picks from these with i % 6, so the divisor must change with the number of entries.
const Rgba kConfettiColours[] = {Rgba::hex(0xFF4D4D), Rgba::hex(0xFFD93D), Rgba::hex(0x4DA6FF),
                                 Rgba::hex(0x6BE36B), Rgba::hex(0xFF7FD1), Rgba::hex(0xFFFFFF)};

} // namespace

void ScenePainter::backdrop(ImVec2 size, Rgba top, Rgba bottom) {
    // Horizontal bands: plain fills, cheap in software, and smooth enough at this count.
    constexpr int kBands = 24;
    for (int i = 0; i < kBands; ++i) {
        // A band's lower edge is computed exactly like the next one's upper edge, so no gap or
        // overlap shows between them.
        const float y0 = size.y * static_cast<float>(i) / kBands;
        const float y1 = size.y * static_cast<float>(i + 1) / kBands;
        // The half step samples the colour at the middle of the band: the first band is 0.5 / 24,
        // about 2%, of the way to bottom.
        const Rgba c = Rgba::mix(top, bottom, (static_cast<float>(i) + 0.5f) / kBands);
        m_painter.rect({0, y0}, {size.x, y1}, Painter::colour(c));
    }
}

void ScenePainter::ring(ImVec2 centre, float halfWidth, float halfHeight, const RingLook& look) {
    // The band keeps at least its thickness when seen edge on.
    const float facing = std::abs(look.facing);
    // With halfWidth 50 and halfHeight 12, facing 1 draws a half width of 50, and facing 0 draws
    // max(10.8, 15) = 15.
    const float drawnHalfWidth = std::max(halfHeight * 0.9f, halfWidth * (0.3f + 0.7f * facing));
    const Texture* body = m_sprites.ring(look.hidden ? ColourPalette::hiddenFill() : look.fill);
    // Without a real roll the ring stays an axis-aligned quad, which the software renderer can
    // blit.
    const bool rolled = std::abs(look.roll) > 1e-3f;
    if (rolled) {
        m_painter.spriteRotated(body, centre, {drawnHalfWidth, halfHeight}, look.roll);
    } else {
        m_painter.sprite(body, {centre.x - drawnHalfWidth, centre.y - halfHeight},
                         {centre.x + drawnHalfWidth, centre.y + halfHeight});
    }
    // Returning here keeps a hidden ring from showing its mark, even when the look carries one.
    if (look.hidden) {
        questionMark(centre, halfHeight * 1.7f);
        return;
    }
    // The mark sits on the front of the band: it slides with the turn and is hidden while the
    // front faces away.
    if (look.hasMark && look.facing > 0.05f) {
        const float markHalf = halfHeight * 0.62f;
        // With side between -1 and 1, the mark's centre travels at most 70% of the way to the
        // drawn edge.
        const float offset = look.side * drawnHalfWidth * 0.7f;
        // The lower limit keeps the mark from thinning to a sliver while facing is between 0.05
        // and 0.2.
        const float squeeze = std::clamp(look.facing, 0.2f, 1.0f);
        // The sideways offset is turned by the roll too, so the mark stays on the band of a tilted
        // ring.
        const ImVec2 c{centre.x + offset * std::cos(look.roll), centre.y + offset * std::sin(look.roll)};
        if (rolled) {
            m_painter.spriteRotated(m_sprites.mark(look.mark), c, {markHalf * squeeze, markHalf}, look.roll);
        } else {
            m_painter.sprite(m_sprites.mark(look.mark), {c.x - markHalf * squeeze, c.y - markHalf},
                             {c.x + markHalf * squeeze, c.y + markHalf});
        }
    }
}

void ScenePainter::pole(ImVec2 bottom, ImVec2 top, float halfWidth, Rgba tint) {
    // The sprite reaches halfWidth above top, while bottom is its exact lower edge. The left side
    // comes from top and the right side from bottom, so an upright pole needs the same x in both.
    m_painter.sprite(m_sprites.get(Sprite::Pole), {top.x - halfWidth, top.y - halfWidth},
                     {bottom.x + halfWidth, bottom.y}, Painter::colour(tint));
}

void ScenePainter::base(ImVec2 centre, float halfWidth, float halfHeight, Rgba tint) {
    m_painter.sprite(m_sprites.get(Sprite::Base), {centre.x - halfWidth, centre.y - halfHeight},
                     {centre.x + halfWidth, centre.y + halfHeight}, Painter::colour(tint));
}

void ScenePainter::block(ImVec2 centre, float halfWidth, float halfHeight) {
    m_painter.sprite(m_sprites.get(Sprite::Block), {centre.x - halfWidth, centre.y - halfHeight},
                     {centre.x + halfWidth, centre.y + halfHeight});
}

void ScenePainter::questionMark(ImVec2 centre, float size, float alpha) {
    ImFont* font = m_fonts.pick(size);
    // The shadow goes first so the white glyph covers it, and it is scaled by alpha so both fade
    // together.
    const ImU32 shadow = Painter::colour(0.0f, 0.0f, 0.0f, 0.6f * alpha);
    m_painter.textCentred(font, size, {centre.x + size * 0.05f, centre.y + size * 0.05f}, shadow, "?");
    m_painter.textCentred(font, size, centre, Painter::colour(1.0f, 1.0f, 1.0f, alpha), "?");
}

void ScenePainter::disc(ImVec2 centre, float radius, Rgba tint) {
    // Above 40 pixels of radius the blob uses a different sprite from the one for small blobs.
    m_painter.sprite(m_sprites.get(radius > 40 ? Sprite::Disc : Sprite::Knob), {centre.x - radius, centre.y - radius},
                     {centre.x + radius, centre.y + radius}, Painter::colour(tint));
}

void ScenePainter::label(ImVec2 centre, float size, Rgba colour, std::string_view text) {
    ImFont* font = m_fonts.pick(size);
    // The offset is at least one pixel: size 10 gives 1 rather than 0.6, and size 50 gives 3.
    const float shadow = std::max(1.0f, size * 0.06f);
    m_painter.textCentred(font, size, {centre.x + shadow, centre.y + shadow}, Painter::colour(0, 0, 0, 0.5f * colour.a),
                          text);
    m_painter.textCentred(font, size, centre, Painter::colour(colour), text);
}

void ScenePainter::confetti(ImVec2 origin, float t, float unit, std::uint32_t seed) {
    if (t < 0.0f || t > kConfettiSec) {
        return;
    }
    // Full strength until the last half second, then a linear fade: at t = 2.15 it is 0.25 / 0.5 =
    // 0.5.
    const float fade = std::clamp((kConfettiSec - t) / 0.5f, 0.0f, 1.0f);
    for (int i = 0; i < kConfettiPieces; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        // Since y grows downwards, -π/2 points up, and the pieces spread up to 0.8 radians to
        // either side.
        const float angle = -kPi / 2 + (hash01(seed, k) - 0.5f) * 1.6f;
        // The offsets 100, 200 and 300 exceed the piece count, so each property of a piece gets
        // its own hash input.
        const float speed = (3.5f + 3.5f * hash01(seed, k + 100)) * unit;
        const float drag = 0.55f; // slows the burst so the pieces flutter down
        // The exponential levels off at drag, so a piece at 7 units per second is carried at most
        // 7 × 0.55 = 3.85 units by the burst.
        const float travel = (1.0f - std::exp(-t / drag)) * drag;
        const float x = origin.x + std::cos(angle) * speed * travel + std::sin(t * 6.0f + k) * 0.15f * unit;
        // The fall works out at 1.575 · t² units, so it overtakes the burst, which has levelled
        // off by then.
        const float y = origin.y + std::sin(angle) * speed * travel + 0.5f * kGravityUnits * 0.35f * unit * t * t;
        const float size = (0.07f + 0.06f * hash01(seed, k + 200)) * unit;
        // Squashing the height makes the piece seem to tumble; the extra pixel added below keeps
        // it visible when flip reaches 0.
        const float flip = std::abs(std::cos(t * (6.0f + 6.0f * hash01(seed, k + 300)) + k));
        Rgba c = kConfettiColours[i % 6];
        c.a = fade;
        m_painter.rect({x - size, y - size * flip * 0.6f}, {x + size, y + size * flip * 0.6f + 1.0f},
                       Painter::colour(c));
    }
}

void ScenePainter::starAura(ImVec2 centre, float t, float unit) {
    // Halo and stars grow and fade in over 0.3 s; a negative time clamps to 0 and leaves them
    // invisible.
    const float appear = std::clamp(t / 0.3f, 0.0f, 1.0f);
    const float pulse = 1.0f + 0.08f * std::sin(t * 5.0f);
    // A soft halo about the pole (kept small: it is blended over everything behind it).
    const float glow = 0.8f * unit * appear * pulse;
    m_painter.sprite(m_sprites.get(Sprite::Glow), {centre.x - glow, centre.y - glow * 1.6f},
                     {centre.x + glow, centre.y + glow * 1.6f}, Painter::colour(1, 1, 1, appear));
    constexpr int kStars = 5;
    for (int i = 0; i < kStars; ++i) {
        // The stars stay 72° apart and circle once in about 3.5 s (2π / 1.8).
        const float a = t * 1.8f + 2.0f * kPi * static_cast<float>(i) / kStars;
        const float r = 1.1f * unit * appear;
        const ImVec2 p{centre.x + std::cos(a) * r, centre.y + std::sin(a) * r * 1.3f};
        const float s = 0.18f * unit * (0.8f + 0.2f * std::sin(t * 7.0f + i));
        m_painter.sprite(m_sprites.get(Sprite::Star), {p.x - s, p.y - s}, {p.x + s, p.y + s},
                         Painter::colour(1, 1, 1, appear));
    }
}

void ScenePainter::puff(ImVec2 centre, float t, float unit) {
    if (t < 0.0f || t > kPuffSec) {
        return;
    }
    const float k = t / kPuffSec;
    // Squaring keeps the smoke dense early on: half way through, alpha is still 0.75.
    const float alpha = 1.0f - k * k;
    for (int i = 0; i < 3; ++i) {
        // Each later copy is 18% of the first one's size smaller, and dx and dy spread the copies
        // sideways and upwards as k grows.
        const float grow = (0.5f + 1.1f * k) * unit * (1.0f - 0.18f * i);
        const float dx = (i - 1) * 0.35f * unit * k;
        const float dy = -0.3f * unit * k * i;
        m_painter.sprite(m_sprites.get(Sprite::Puff), {centre.x + dx - grow, centre.y + dy - grow},
                         {centre.x + dx + grow, centre.y + dy + grow}, Painter::colour(1, 1, 1, alpha));
    }
}

void ScenePainter::sparkle(ImVec2 centre, float t, float unit) {
    if (t < 0.0f || t > kSparkleSec) {
        return;
    }
    const float k = t / kSparkleSec;
    // The sine makes the size start and end at 0, with its peak of 0.45 units half way through.
    const float size = unit * 0.45f * std::sin(kPi * k);
    m_painter.spriteRotated(m_sprites.get(Sprite::Sparkle), centre, {size, size}, k * kPi * 0.5f,
                            Painter::colour(1, 1, 1, 1.0f - k * 0.5f));
    for (int i = 0; i < 4; ++i) {
        // Four small sparks leave along the diagonals, flattened to a wide ellipse, and shrink to
        // nothing as k reaches 1.
        const float a = kPi / 4 + kPi / 2 * i;
        const float r = unit * 0.6f * k;
        const float s = unit * 0.12f * (1.0f - k);
        const ImVec2 p{centre.x + std::cos(a) * r * 1.6f, centre.y + std::sin(a) * r * 0.6f};
        m_painter.sprite(m_sprites.get(Sprite::Sparkle), {p.x - s, p.y - s}, {p.x + s, p.y + s});
    }
}

void ScenePainter::hint(ImVec2 centre, float size, Hint kind) {
    const Sprite sprite = kind == Hint::Tick ? Sprite::Check : kind == Hint::Cross ? Sprite::CrossSign : Sprite::FullSign;
    const float h = size / 2;
    m_painter.sprite(m_sprites.get(sprite), {centre.x - h, centre.y - h}, {centre.x + h, centre.y + h});
}

void ScenePainter::platform(ImVec2 centre, float halfWidth, float halfHeight, Rgba tint) {
    m_painter.sprite(m_sprites.get(Sprite::Platform), {centre.x - halfWidth, centre.y - halfHeight},
                     {centre.x + halfWidth, centre.y + halfHeight}, Painter::colour(tint));
}

void ScenePainter::hand(ImVec2 tip, float size, bool pressed) {
    // The sprite's fingertip sits at (26, 4) of 64 × 80.
    const float scale = size / 80.0f;
    // Moving the corner back by the scaled fingertip offset puts the fingertip on tip: size 160
    // gives scale 2, so the corner lies 52 left of it and 8 above.
    const ImVec2 min{tip.x - 26 * scale, tip.y - 4 * scale};
    m_painter.sprite(m_sprites.get(pressed ? Sprite::HandPressed : Sprite::Hand), min,
                     {min.x + 64 * scale, min.y + 80 * scale});
}

} // namespace pirrowick::app
