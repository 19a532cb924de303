/*
 * Paints the game's pictures in code and keeps them as textures. Each painter describes shapes as
 * distance functions, below zero inside the shape, and lays them on a canvas from back to front.
 * The constructor paints one picture per slot of the sprite and mark arrays, and `make` turns each
 * canvas into a texture and uploads it when there is a renderer. Ring pictures are painted on
 * first request and cached by colour, while `adopt` keeps converted copies of the engine's
 * textures for as long as their sources live. `picture` chooses a sprite by looking for known
 * words in a name.
 */
#include "SpriteBank.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.hpp"
#include "platform/Texture.hpp"

#include <cctype>
#include <string>

namespace pirrowick::app {

namespace {

using Canvas = SpriteCanvas;
constexpr float kPi = std::numbers::pi_v<float>;

const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk = Rgba::hex(0x1E1E28);

// Clamps x's position between the edges to 0..1, then bends it so the curve leaves and arrives
// flat: smooth(0, 1, 0.25) is 0.0625 * 2.5, about 0.16. The two edges must differ, since their
// difference is the divisor.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// The side view of a ring: a flat rounded band, lit from above, with a bright highlight stripe.
Canvas paintRing(Rgba fill) {
    constexpr float w = SpriteBank::kRingWidth;
    constexpr float h = SpriteBank::kRingHeight;
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    const float cx = w / 2;
    const float cy = h / 2;
    // Both half sizes stop 2 pixels short of the canvas, so the band's edge is not cut off.
    const float halfW = w / 2 - 2;
    const float halfH = h / 2 - 2;
    // The corner radius equals the half height, which makes the two ends full half circles.
    auto body = [=](float x, float y) { return Canvas::roundedBox(x, y, cx, cy, halfW, halfH, halfH); };
    c.paint(body, [=](float, float y) {
        const float v = (y - cy) / halfH; // -1 top .. 1 bottom
        // Brightest a little above the middle: v = -1 gives 0.75, v = 0 gives 1.05 and v = 1 gives
        // 0.45, so the band looks round and lit from above.
        const float light = 1.05f - 0.45f * v * v - 0.15f * v;
        return fill.scaled(std::clamp(light, 0.3f, 1.15f));
    });
    // Highlight stripe on the upper part of the tube.
    c.paint([=](float x, float y) { return Canvas::roundedBox(x, y, cx, cy - halfH * 0.48f, halfW * 0.78f, halfH * 0.16f, halfH); },
            kWhite.withAlpha(0.38f));
    // A soft dark edge so rings of similar colours stay apart when stacked.
    c.paint([=](float x, float y) { return std::abs(body(x, y) + 1.2f) - 1.2f; }, kInk.withAlpha(0.35f));
    return c;
}

Canvas paintMark(RingMark mark) {
    constexpr int size = 48;
    Canvas c(size, size);
    const float m = size / 2.0f;
    auto outlined = [&](const Canvas::Distance& shape) {
        // Taking 2.5 off a distance moves the shape's edge out by 2.5 pixels. This larger dark
        // copy has to go first, so that the white shape covers all of it but the border.
        c.paint([&](float x, float y) { return shape(x, y) - 2.5f; }, kInk.withAlpha(0.85f));
        c.paint(shape, kWhite);
    };
    // There is no default case: a value outside the list returns a canvas with nothing painted.
    switch (mark) {
    case RingMark::Dot:
        outlined([=](float x, float y) { return Canvas::circle(x, y, m, m, 11); });
        break;
    case RingMark::Triangle:
        // Polygon corners are given as a flat list of x, y pairs, and y grows downwards.
        outlined([=](float x, float y) { return Canvas::polygon(x, y, {m, m - 14, m + 14, m + 11, m - 14, m + 11}); });
        break;
    case RingMark::Square:
        outlined([=](float x, float y) { return Canvas::roundedBox(x, y, m, m, 11, 11, 1.5f); });
        break;
    case RingMark::Diamond:
        outlined([=](float x, float y) { return Canvas::polygon(x, y, {m, m - 15, m + 13, m, m, m + 15, m - 13, m}); });
        break;
    case RingMark::Heart:
        outlined([=](float x, float y) {
            const float lobes = std::min(Canvas::circle(x, y, m - 6.5f, m - 4, 7.5f), Canvas::circle(x, y, m + 6.5f, m - 4, 7.5f));
            // The triangle's top edge, at m - 1.5, lies below the centres of the lobes at m - 4,
            // so the three parts overlap and join without a gap.
            const float point = Canvas::polygon(x, y, {m - 13.6f, m - 1.5f, m + 13.6f, m - 1.5f, m, m + 14});
            return std::min(lobes, point);
        });
        break;
    case RingMark::Cross:
        outlined([=](float x, float y) {
            return std::min(Canvas::segment(x, y, m - 10, m - 10, m + 10, m + 10, 4),
                            Canvas::segment(x, y, m - 10, m + 10, m + 10, m - 10, 4));
        });
        break;
    case RingMark::TriangleDown:
        outlined([=](float x, float y) { return Canvas::polygon(x, y, {m - 14, m - 11, m + 14, m - 11, m, m + 14}); });
        break;
    case RingMark::Waves:
        outlined([=](float x, float y) {
            // Starts far outside any shape, so the first segment's distance replaces it.
            float best = 1e9f;
            for (float row : {-6.0f, 6.0f}) {
                for (int i = 0; i < 4; ++i) {
                    const float x0 = m - 14 + 7.0f * i;
                    // The sign flips with each segment so that the ends meet in a zigzag. In the
                    // upper row, segment 0 runs from (10, 21) to (17, 15) and segment 1 from (17,
                    // 15) to (24, 21).
                    const float up = (i % 2 == 0) ? -3.0f : 3.0f;
                    best = std::min(best, Canvas::segment(x, y, x0, m + row - up, x0 + 7, m + row + up, 2.3f));
                }
            }
            return best;
        });
        break;
    case RingMark::Star:
        outlined([=](float x, float y) { return Canvas::star(x, y, m, m + 1, 15, 6.5f, 5); });
        break;
    case RingMark::Plus:
        outlined([=](float x, float y) {
            return std::min(Canvas::roundedBox(x, y, m, m, 13, 4, 1), Canvas::roundedBox(x, y, m, m, 4, 13, 1));
        });
        break;
    case RingMark::Bars:
        outlined([=](float x, float y) {
            return std::min({Canvas::roundedBox(x, y, m - 8, m, 3, 12, 1), Canvas::roundedBox(x, y, m, m, 3, 12, 1),
                             Canvas::roundedBox(x, y, m + 8, m, 3, 12, 1)});
        });
        break;
    case RingMark::Hollow:
        // The absolute distance to a circle of radius 9, less 3.5, leaves a band from radius 5.5
        // to 12.5 and an empty middle.
        outlined([=](float x, float y) { return std::abs(Canvas::circle(x, y, m, m, 9)) - 3.5f; });
        break;
    }
    return c;
}

Canvas paintPole() {
    Canvas c(24, 256);
    // The rod fills y 4 to 256, so it reaches the bottom edge of the canvas while its rounded top
    // keeps a small margin.
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 12, 130, 10, 126, 10); },
            [](float x, float) {
                const float u = (x - 12) / 10; // -1 .. 1 across the rod
                // Lit from the left: u = -1 gives 0.95, the middle gives 1.1, which the clamp cuts
                // to 1, and u = 1 gives 0.55.
                const float light = 0.75f + 0.35f * std::cos(u * kPi * 0.5f) - 0.2f * u;
                return kWhite.scaled(std::clamp(light, 0.4f, 1.0f));
            });
    return c;
}

Canvas paintBase() {
    Canvas c(192, 48);
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 96, 24, 94, 22, 14); },
            [](float, float y) {
                const float v = (y - 24) / 22;
                // Darkens downwards: v = -1 gives 1.1, clamped to 1, and v = 1 gives 0.55.
                return kWhite.scaled(std::clamp(1.0f - 0.35f * (v + 1.0f) * 0.5f - 0.1f * v, 0.5f, 1.0f));
            });
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 96, 11, 80, 4, 4); }, kWhite.withAlpha(0.22f));
    return c;
}

Canvas paintBlock() {
    // A striped bar that locks two poles.
    Canvas c(256, 40);
    auto body = [](float x, float y) { return Canvas::roundedBox(x, y, 128, 20, 126, 18, 8); };
    c.paint(body, [](float x, float y) {
        // x + y is constant along a diagonal, so the stripes slant. Sums from 0 up to 18 are
        // yellow, from 18 up to 36 dark, and so on. Neither coordinate is negative on the canvas,
        // so the remainder is 0 or 1.
        const bool stripe = static_cast<int>(std::floor((x + y) / 18.0f)) % 2 == 0;
        const Rgba base = stripe ? Rgba::hex(0xF2C230) : Rgba::hex(0x2B2B33);
        return base.scaled(1.1f - 0.3f * ((y - 20) / 18));
    });
    // Shifting the distance by 1.5 before taking its absolute value keeps the 3-pixel outline
    // wholly inside the bar: it runs from the edge to 3 pixels in.
    c.paint([=](float x, float y) { return std::abs(body(x, y) + 1.5f) - 1.5f; }, kInk);
    return c;
}

Canvas paintGlow() {
    Canvas c(128, 128);
    c.paint([](float x, float y) { return Canvas::circle(x, y, 64, 64, 63); },
            [](float x, float y) {
                const float r = std::hypot(x - 64, y - 64) / 63;
                // Alpha falls from 0.85 at the centre through 0.425 halfway to 0 at the rim, so
                // the circle shows no hard edge.
                return Rgba{1.0f, 0.92f, 0.55f, 0.85f * (1 - smooth(0.0f, 1.0f, r))};
            });
    return c;
}

Canvas paintPuff() {
    Canvas c(128, 128);
    // Each row is a lobe's centre x, centre y and radius.
    const float lobes[][3] = {{64, 64, 40}, {40, 58, 26}, {88, 58, 26}, {56, 40, 24}, {78, 44, 22}, {64, 84, 26}};
    for (const auto& l : lobes) {
        c.paint([&](float x, float y) { return Canvas::circle(x, y, l[0], l[1], l[2]); },
                [&](float x, float y) {
                    const float r = std::hypot(x - l[0], y - l[1]) / l[2];
                    // Each lobe fades from alpha 0.55 at its centre to 0.22 at its rim. They are
                    // painted one over another, so the cloud is denser where lobes overlap.
                    return Rgba{0.93f, 0.93f, 0.97f, 0.55f * (1 - 0.6f * r)};
                });
    }
    return c;
}

Canvas paintSparkle() {
    Canvas c(64, 64);
    c.paint([](float x, float y) { return Canvas::star(x, y, 32, 32, 30, 6, 4); },
            [](float x, float y) {
                const float r = std::hypot(x - 32, y - 32) / 30;
                // Alpha drops from 1 at the centre to 0.5 at the tips, 30 pixels out.
                return Rgba{1.0f, 1.0f, 0.85f, 1.0f - 0.5f * r};
            });
    return c;
}

Canvas paintStar() {
    Canvas c(64, 64);
    // A darker copy grown by 1.5 pixels, painted first so that it remains as the star's outline.
    c.paint([](float x, float y) { return Canvas::star(x, y, 32, 34, 30, 13, 5) - 1.5f; }, Rgba::hex(0xB07800));
    c.paint([](float x, float y) { return Canvas::star(x, y, 32, 34, 30, 13, 5); }, Rgba::hex(0xFFD23C));
    return c;
}

Canvas paintCheck() {
    Canvas c(64, 64);
    // Both strokes share the point (27, 47), which joins them into one bent line.
    auto tick = [](float x, float y) {
        return std::min(Canvas::segment(x, y, 14, 34, 27, 47, 5), Canvas::segment(x, y, 27, 47, 51, 17, 5));
    };
    c.paint([](float x, float y) { return Canvas::circle(x, y, 32, 32, 30); }, Rgba::hex(0x2FA84F));
    c.paint(tick, kWhite);
    return c;
}

Canvas paintCrossSign() {
    Canvas c(64, 64);
    c.paint([](float x, float y) { return Canvas::circle(x, y, 32, 32, 30); }, Rgba::hex(0xD8342C));
    c.paint([](float x, float y) {
        return std::min(Canvas::segment(x, y, 20, 20, 44, 44, 5), Canvas::segment(x, y, 20, 44, 44, 20, 5));
    }, kWhite);
    return c;
}

Canvas paintFullSign() {
    Canvas c(64, 64);
    c.paint([](float x, float y) { return Canvas::circle(x, y, 32, 32, 30); }, Rgba::hex(0xE8962A));
    c.paint([](float x, float y) {
        return std::min({Canvas::roundedBox(x, y, 32, 20, 14, 3.5f, 1), Canvas::roundedBox(x, y, 32, 32, 14, 3.5f, 1),
                         Canvas::roundedBox(x, y, 32, 44, 14, 3.5f, 1)});
    }, kWhite);
    return c;
}

Canvas paintPlatform() {
    // A round plate seen from slightly above: its top and its rim. Tinted by the material colour.
    Canvas c(160, 72);
    // The rim goes down first, over y 10 to 70. The top then covers y 4 to 56, which leaves a
    // strip 14 pixels high at the front as the plate's thickness.
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 80, 40, 78, 30, 30); }, Rgba{0.62f, 0.62f, 0.62f, 1});
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 80, 30, 78, 26, 26); },
            [](float x, float y) {
                // Dividing by the half width and half height makes r equal 1 along the whole edge
                // of an ellipse, so the shading follows the flattened plate: 1 at the centre, 0.82
                // at r = 1.
                const float r = std::hypot((x - 80) / 78, (y - 30) / 26);
                return Rgba{1, 1, 1, 1}.scaled(1.0f - 0.18f * r);
            });
    return c;
}

Canvas paintHand(bool pressed) {
    Canvas c(64, 80);
    // Only the finger moves down, its tip going from y 4 to y 8. The palm stays put and the canvas
    // size is the same, so changing between the two pictures does not shift the hand.
    const float dip = pressed ? 4.0f : 0.0f;
    auto hand = [=](float x, float y) {
        const float finger = Canvas::roundedBox(x, y, 26, 24 + dip, 7, 20, 7);
        const float palm = Canvas::roundedBox(x, y, 34, 56, 20, 18, 10);
        const float knuckles = Canvas::roundedBox(x, y, 42, 42, 13, 9, 7);
        return std::min({finger, palm, knuckles});
    };
    c.paint([=](float x, float y) { return hand(x, y) - 2.5f; }, kInk);
    c.paint(hand, Rgba::hex(pressed ? 0xF5C9A6 : 0xFFE0C4));
    if (pressed) {
        // A ring around the lowered fingertip at (26, 8) marks the touch.
        c.paint([](float x, float y) { return std::abs(Canvas::circle(x, y, 26, 8, 7)) - 1.5f; }, kWhite);
    }
    return c;
}

/// Icons: white shapes on transparency, 64×64, tinted by the button colour when drawn.
Canvas paintIcon(Sprite icon) {
    Canvas c(64, 64);
    // The icons are built by combining distances: `min` joins shapes, `max` with a negated shape
    // cuts that shape out, and 1e9f means far outside, which blanks a region.
    switch (icon) {
    case Sprite::IconHome:
        c.paint([](float x, float y) {
            const float roof = Canvas::polygon(x, y, {32, 8, 58, 32, 6, 32});
            const float walls = Canvas::roundedBox(x, y, 32, 42, 18, 14, 2);
            // The door reaches y 57 while the walls end at 56, so the cut opens through the bottom
            // edge.
            const float door = Canvas::roundedBox(x, y, 32, 48, 5, 9, 1);
            return std::max(std::min(roof, walls), -door);
        }, kWhite);
        break;
    case Sprite::IconSettings:
        c.paint([](float x, float y) {
            const float a = std::atan2(y - 32, x - 32);
            // cos(8a) peaks eight times in a turn, giving eight teeth. The radius swings between
            // 22 and 27, and the narrow range given to `smooth` makes the teeth's sides steep.
            const float teeth = 22 + 5 * smooth(-0.2f, 0.2f, std::cos(8 * a));
            const float gear = std::hypot(x - 32, y - 32) - teeth;
            return std::max(gear, -Canvas::circle(x, y, 32, 32, 9));
        }, kWhite);
        break;
    case Sprite::IconUndo:
        c.paint([](float x, float y) {
            const float r = std::hypot(x - 34, y - 36);
            const float a = std::atan2(y - 36, x - 34);
            // Angles are negative above the centre because y grows downwards. The ring is kept
            // over the whole upper half and down the right side almost to the bottom, and the
            // arrowhead goes at its left end.
            const float arc = (a > -kPi * 0.95f && a < kPi * 0.45f) || y < 36 ? std::abs(r - 17) - 4.5f : 1e9f;
            const float head = Canvas::polygon(x, y, {4, 22, 22, 8, 24, 32});
            return std::min(y < 36 || x > 34 ? arc : 1e9f, head);
        }, kWhite);
        break;
    case Sprite::IconRestart:
        c.paint([](float x, float y) {
            const float r = std::hypot(x - 32, y - 34);
            const float a = std::atan2(y - 34, x - 32);
            // Leaves out the angles within 0.15 pi of straight up (-pi / 2), and the arrowhead
            // sits in that gap.
            const float arc = a > -kPi * 0.35f || a < -kPi * 0.65f ? std::abs(r - 19) - 4.5f : 1e9f;
            const float head = Canvas::polygon(x, y, {30, 4, 46, 16, 30, 26});
            return std::min(arc, head);
        }, kWhite);
        break;
    case Sprite::IconSkip:
        c.paint([](float x, float y) {
            return std::min({Canvas::polygon(x, y, {8, 12, 30, 32, 8, 52}), Canvas::polygon(x, y, {30, 12, 52, 32, 30, 52}),
                             Canvas::roundedBox(x, y, 55, 32, 3, 20, 1)});
        }, kWhite);
        break;
    case Sprite::IconExtraPole:
        c.paint([](float x, float y) {
            return std::min({Canvas::roundedBox(x, y, 24, 34, 4, 24, 3), Canvas::roundedBox(x, y, 24, 56, 16, 4, 3),
                             Canvas::roundedBox(x, y, 48, 20, 12, 3.5f, 1), Canvas::roundedBox(x, y, 48, 20, 3.5f, 12, 1)});
        }, kWhite);
        break;
    case Sprite::IconAd:
        c.paint([](float x, float y) {
            const float frame = std::abs(Canvas::roundedBox(x, y, 32, 32, 26, 19, 6)) - 3;
            return std::min(frame, Canvas::polygon(x, y, {25, 21, 43, 32, 25, 43}));
        }, kWhite);
        break;
    case Sprite::IconSound:
        c.paint([](float x, float y) {
            const float speaker = Canvas::polygon(x, y, {8, 24, 18, 24, 32, 10, 32, 54, 18, 40, 8, 40});
            const float r = std::hypot(x - 30, y - 32);
            // Two bands at radius 12 and 22, kept only to the right of x = 36 so that they stay
            // clear of the speaker.
            const float waves = x > 36 ? std::min(std::abs(r - 12) - 2.5f, std::abs(r - 22) - 2.5f) : 1e9f;
            // The slope limit trims the bands to a wedge of about 48 degrees above and below the
            // horizontal. The speaker is outside this test and stays whole.
            return std::min(speaker, std::abs(y - 32) < (x - 30) * 1.1f ? waves : 1e9f);
        }, kWhite);
        break;
    case Sprite::IconVibration:
        c.paint([](float x, float y) {
            const float phone = std::abs(Canvas::roundedBox(x, y, 32, 32, 11, 20, 4)) - 2.5f;
            const float left = std::min(Canvas::segment(x, y, 12, 20, 8, 26, 2.2f), Canvas::segment(x, y, 8, 38, 12, 44, 2.2f));
            // The left strokes mirrored about x = 32: 12 becomes 52 and 8 becomes 56.
            const float right = std::min(Canvas::segment(x, y, 52, 20, 56, 26, 2.2f), Canvas::segment(x, y, 56, 38, 52, 44, 2.2f));
            return std::min({phone, left, right, Canvas::roundedBox(x, y, 32, 46, 3, 1.5f, 1)});
        }, kWhite);
        break;
    case Sprite::IconPlay:
        c.paint([](float x, float y) { return Canvas::polygon(x, y, {18, 10, 52, 32, 18, 54}); }, kWhite);
        break;
    case Sprite::IconMap:
        c.paint([](float x, float y) {
            // At y = 31 the circle is about 13.3 wide on each side of the centre and the triangle
            // 13, so the round head runs into the point without a visible step.
            const float pin = std::min(Canvas::circle(x, y, 32, 24, 15), Canvas::polygon(x, y, {19, 31, 45, 31, 32, 56}));
            return std::max(pin, -Canvas::circle(x, y, 32, 24, 6));
        }, kWhite);
        break;
    case Sprite::IconClose:
        c.paint([](float x, float y) {
            return std::min(Canvas::segment(x, y, 16, 16, 48, 48, 5), Canvas::segment(x, y, 16, 48, 48, 16, 5));
        }, kWhite);
        break;
    case Sprite::Spinner:
        c.paint([](float x, float y) {
            const float a = std::atan2(y - 32, x - 32);
            // Keeps the angles from -pi / 2 to pi, three quarters of a ring, and leaves the upper
            // left quarter empty.
            return a > -kPi * 0.5f ? std::abs(Canvas::circle(x, y, 32, 32, 22)) - 5 : 1e9f;
        }, [](float x, float y) {
            const float a = std::atan2(y - 32, x - 32);
            // Opacity rises along the arc from 0.3 at the top, clockwise, to 1 at the left end.
            return kWhite.withAlpha(0.3f + 0.7f * (a + kPi * 0.5f) / (kPi * 1.5f));
        });
        break;
    case Sprite::Plate:
        // The shadow reaches y 63 and the face painted over it ends at y 60, so a dark lip shows
        // along the bottom.
        c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 32, 33, 30, 30, 14); }, kInk.withAlpha(0.35f));
        c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 32, 31, 30, 29, 14); },
                [](float, float y) { return kWhite.scaled(1.0f - 0.25f * (y / 64.0f)); });
        c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 32, 12, 22, 5, 5); }, kWhite.withAlpha(0.25f));
        break;
    case Sprite::FaceHappy:
    case Sprite::FaceConfused:
    case Sprite::FaceSad: {
        // A round face: its outline, two eyes and a mouth that smiles, wavers or droops.
        const Sprite face = icon;
        c.paint([face](float x, float y) {
            const float ring = std::abs(Canvas::circle(x, y, 32, 32, 27)) - 3.0f;
            const float eyes = std::min(Canvas::circle(x, y, 23, 25, 3.5f), Canvas::circle(x, y, 41, 25, 3.5f));
            float mouth = 1e9f;
            if (face == Sprite::FaceConfused) {
                mouth = Canvas::segment(x, y, 22, 45, 42, 40, 2.5f); // a slanted, unsure mouth
            } else {
                // The mouth is an arc of radius 12. A smile uses the lower part of a circle
                // centred at y 34, with its lowest point at 46; a frown uses the upper part of one
                // centred at y 52, with its highest point at 40.
                const float cy = face == Sprite::FaceHappy ? 34.0f : 52.0f;
                const float r = std::hypot(x - 32, y - cy) - 12.0f;
                const bool lower = face == Sprite::FaceHappy ? y > cy + 2 : y < cy - 2;
                mouth = lower ? std::abs(r) - 2.5f : 1e9f;
            }
            return std::min({ring, eyes, mouth});
        }, kWhite);
        break;
    }
    case Sprite::IconMenu:
        c.paint([](float x, float y) {
            return std::min({Canvas::roundedBox(x, y, 32, 18, 20, 4, 3), Canvas::roundedBox(x, y, 32, 32, 20, 4, 3),
                             Canvas::roundedBox(x, y, 32, 46, 20, 4, 3)});
        }, kWhite);
        break;
    case Sprite::Disc:
        break; // painted at its own size (paintDisc)
    // `paintSprite` sends every sprite it has no case for to this function, so a new sprite
    // without a case in either switch comes out with nothing painted.
    default:
        break;
    }
    return c;
}

/// A shaded round blob `side` pixels across: large for big circles (the home panel's), small for
/// knobs and badges, so that neither is scaled far from its size.
Canvas paintDisc(int side) {
    Canvas c(side, side);
    const float h = static_cast<float>(side) / 2;
    c.paint([h](float x, float y) { return Canvas::circle(x, y, h, h, h - 1.5f); },
            [h](float x, float y) {
                // The light's centre lies up and to the left of the disc's. All offsets scale with
                // h, so discs of different sizes are shaded alike, down to about 0.61 at the far
                // lower right.
                const float r = std::hypot(x - h * 0.8f, y - h * 0.75f) / (h * 1.25f);
                return kWhite.scaled(1.0f - 0.35f * r * r);
            });
    return c;
}

Canvas paintRoundPlate() {
    Canvas c(96, 96);
    // The shadow ends at y 96 and the face at y 92, which leaves a dark edge under the plate.
    c.paint([](float x, float y) { return Canvas::circle(x, y, 48, 50, 46); }, kInk.withAlpha(0.35f));
    c.paint([](float x, float y) { return Canvas::circle(x, y, 48, 47, 45); },
            [](float, float y) { return kWhite.scaled(1.0f - 0.28f * (y / 96.0f)); });
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 48, 22, 26, 7, 7); }, kWhite.withAlpha(0.25f));
    return c;
}

Canvas paintWidePlate() {
    Canvas c(320, 96);
    // As on the round plate, the shadow reaches 4 pixels lower than the face: y 94 against 90.
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 160, 50, 156, 44, 30); }, kInk.withAlpha(0.35f));
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 160, 47, 156, 43, 30); },
            [](float, float y) { return kWhite.scaled(1.0f - 0.28f * (y / 96.0f)); });
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, 160, 20, 130, 7, 7); }, kWhite.withAlpha(0.25f));
    return c;
}

/// A panel's card, drawn in nine parts (`Painter::nineSlice`): rounded corners of
/// `kCardCorner` pixels, a light rim and a faint sheen at the top; tinted by the panel's colour.
Canvas paintCard() {
    constexpr float kSide = SpriteBank::kCardSide;
    constexpr float h = kSide / 2;
    Canvas c(static_cast<int>(kSide), static_cast<int>(kSide));
    // The box is inset by one pixel and its corner radius is reduced by the same amount, so the
    // curve stays within the `kCardCorner` pixels of the corner parts.
    c.paint([](float x, float y) { return Canvas::roundedBox(x, y, h, h, h - 1, h - 1, SpriteBank::kCardCorner - 1); },
            [](float, float y) { return kWhite.scaled(0.72f - 0.1f * (y / kSide)); });
    // The rim: lighter than the face.
    c.paint([](float x, float y) {
        const float box = Canvas::roundedBox(x, y, h, h, h - 1, h - 1, SpriteBank::kCardCorner - 1);
        // A 3-pixel band just inside the edge. The face's brightness is between 0.72 and 0.62, so
        // this full white stands out under any tint.
        return std::abs(box + 1.5f) - 1.5f;
    }, kWhite);
    return c;
}

// Sprites with a canvas size or painter of their own are listed here; the others share the 64 by
// 64 canvas of `paintIcon`.
Canvas paintSprite(Sprite sprite) {
    switch (sprite) {
    case Sprite::Card: return paintCard();
    case Sprite::RoundPlate: return paintRoundPlate();
    case Sprite::Disc: return paintDisc(192);
    case Sprite::Knob: return paintDisc(48);
    case Sprite::WidePlate: return paintWidePlate();
    case Sprite::Pole: return paintPole();
    case Sprite::Base: return paintBase();
    case Sprite::Block: return paintBlock();
    case Sprite::Glow: return paintGlow();
    case Sprite::Puff: return paintPuff();
    case Sprite::Sparkle: return paintSparkle();
    case Sprite::Star: return paintStar();
    case Sprite::Check: return paintCheck();
    case Sprite::CrossSign: return paintCrossSign();
    case Sprite::FullSign: return paintFullSign();
    case Sprite::Platform: return paintPlatform();
    case Sprite::Hand: return paintHand(false);
    case Sprite::HandPressed: return paintHand(true);
    default: return paintIcon(sprite);
    }
}

// Packs red, green, blue and alpha from the highest byte to the lowest, clamping and rounding
// each: {1, 0.5, 0, 1} becomes 0xFF8000FF. Colours that round to the same bytes get the same key,
// and so the same ring picture.
std::uint32_t packColour(Rgba c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

} // namespace

namespace {

// `word` must be in lower case, because `containsWord` lowers only the letters of the name.
struct PictureWord {
    std::string_view word;
    Sprite sprite;
};

// Checked in order: the first word found in a picture's name decides.
constexpr PictureWord kPictureWords[] = {
    {"home", Sprite::IconHome},         {"setting", Sprite::IconSettings}, {"undo", Sprite::IconUndo},
    {"reverse", Sprite::IconUndo},      {"restart", Sprite::IconRestart},  {"retry", Sprite::IconRestart},
    {"skip", Sprite::IconSkip},         {"newpole", Sprite::IconExtraPole}, {"extrapole", Sprite::IconExtraPole},
    {"pole", Sprite::IconExtraPole},    {"ad", Sprite::IconAd},            {"video", Sprite::IconAd},
    {"sound", Sprite::IconSound},       {"music", Sprite::IconSound},      {"vibrat", Sprite::IconVibration},
    {"haptic", Sprite::IconVibration},  {"play", Sprite::IconPlay},        {"next", Sprite::IconPlay},
    {"map", Sprite::IconMap},           {"close", Sprite::IconClose},      {"menu", Sprite::IconMenu},
    {"happy", Sprite::FaceHappy},       {"confused", Sprite::FaceConfused}, {"sad", Sprite::FaceSad},      {"hand", Sprite::Hand},
    {"spinner", Sprite::Spinner},       {"loading", Sprite::Spinner},      {"star", Sprite::Star},
    {"check", Sprite::Check},           {"tick", Sprite::Check},           {"cross", Sprite::CrossSign},
    {"circle", Sprite::Disc},           {"glow", Sprite::Glow},            {"shine", Sprite::Glow},
    {"panel", Sprite::Plate},           {"button", Sprite::Plate},         {"frame", Sprite::Plate},
};

// Looks for the word at each position of the name, ignoring the name's case. An empty word matches
// any name.
bool containsWord(std::string_view name, std::string_view word) {
    if (word.size() > name.size()) {
        return false;
    }
    for (std::size_t i = 0; i + word.size() <= name.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < word.size() && same; ++j) {
            // The cast to unsigned char is needed: `std::tolower` is undefined for negative
            // values, which a plain char can hold.
            same = std::tolower(static_cast<unsigned char>(name[i + j])) == word[j];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

} // namespace

// Returns null for an empty name or one with no known word, so callers must be ready for that.
const Texture* SpriteBank::picture(std::string_view name) const {
    if (name.empty()) {
        return nullptr;
    }
    // "ad" is short: only as a whole word or at the start of a part ("AdButton", "ad_face", "Watch Ad").
    for (const PictureWord& w : kPictureWords) {
        if (w.word == "ad") {
            // A third character in lower case rules the start out: "AdButton" passes, "address"
            // does not.
            const bool starts = name.size() >= 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'a' &&
                                std::tolower(static_cast<unsigned char>(name[1])) == 'd' &&
                                (name.size() == 2 || !std::islower(static_cast<unsigned char>(name[2])));
            if (starts || containsWord(name, "/ad") || containsWord(name, " ad") || containsWord(name, "_ad")) {
                return get(w.sprite);
            }
            // Without this skip the plain search below would find "ad" inside "loading" and return
            // the wrong sprite before the table reached that word.
            continue;
        }
        // Table order matters here: "RestartButton" also contains "star" and "button", but
        // "restart" comes earlier and wins.
        if (containsWord(name, w.word)) {
            return get(w.sprite);
        }
    }
    return nullptr;
}

// Returns the bank's own copy of an engine texture, or null when there is no source or it has no
// area. The bank keeps ownership. The pointer stays good while the source lives; once it is gone,
// a later call may free the copy.
const Texture* SpriteBank::adopt(const std::shared_ptr<const engine::Texture>& source) {
    if (!source || source->width() <= 0 || source->height() <= 0) {
        return nullptr;
    }
    // Forget copies whose pictures are gone.
    for (auto it = m_adopted.begin(); it != m_adopted.end();) {
        // This sweep must come before the lookup. Entries are keyed by the source's address, and a
        // new texture may be given the address of a dead one, which would otherwise bring back the
        // old picture.
        if (it->second.source.expired()) {
            if (it->second.texture->gpu != nullptr) {
                SDL_DestroyTexture(it->second.texture->gpu);
            }
            it = m_adopted.erase(it);
        } else {
            ++it;
        }
    }
    if (auto it = m_adopted.find(source.get()); it != m_adopted.end()) {
        return it->second.texture.get();
    }
    const auto& rgba = source->pixels();
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(source->width()) * source->height());
    // The second condition guards against a pixel buffer shorter than width times height. Pixels
    // it does not cover stay 0, fully transparent.
    for (std::size_t i = 0; i < argb.size() && i * 4 + 3 < rgba.size(); ++i) {
        // Reorders bytes from R, G, B, A to a packed ARGB value: 255, 128, 0, 64 becomes
        // 0x40FF8000.
        argb[i] = (std::uint32_t{rgba[i * 4 + 3]} << 24) | (std::uint32_t{rgba[i * 4]} << 16) |
                  (std::uint32_t{rgba[i * 4 + 1]} << 8) | rgba[i * 4 + 2];
    }
    auto texture = std::make_unique<Texture>(Texture::fromStraight(source->width(), source->height(), argb));
    if (m_gpu != nullptr) {
        upload(m_gpu, *texture);
    }
    // Taken before the move below, which empties `texture`. The object itself stays where it is on
    // the heap, so the pointer remains good.
    const Texture* result = texture.get();
    m_adopted.emplace(source.get(), Adopted{source, std::move(texture)});
    return result;
}

SpriteBank::SpriteBank(SDL_Renderer* gpu) : m_gpu(gpu) {
    for (std::size_t i = 0; i < m_sprites.size(); ++i) {
        // The slot number is the enum's value, so the array's size must match the enumerators,
        // which must count up from 0 without gaps.
        m_sprites[i] = make(gpu, paintSprite(static_cast<Sprite>(i)));
    }
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        m_marks[i] = make(gpu, paintMark(static_cast<RingMark>(i)));
    }
}

// The SDL textures are destroyed by hand, so the bank must be destroyed before its renderer: SDL
// frees a renderer's textures along with it. Textures that were not uploaded have a null handle
// and are skipped.
SpriteBank::~SpriteBank() {
    auto release = [](const std::unique_ptr<Texture>& t) {
        if (t && t->gpu != nullptr) {
            SDL_DestroyTexture(t->gpu);
        }
    };
    for (const auto& t : m_sprites) {
        release(t);
    }
    for (const auto& t : m_marks) {
        release(t);
    }
    for (const auto& [key, t] : m_rings) {
        release(t);
    }
    for (const auto& [key, a] : m_adopted) {
        release(a.texture);
    }
}

// Paints a ring the first time its colour is asked for and returns the cached texture afterwards.
// The bank owns the result, so callers must not free it.
const Texture* SpriteBank::ring(Rgba fill) {
    const std::uint32_t key = packColour(fill);
    if (auto it = m_rings.find(key); it != m_rings.end()) {
        return it->second.get();
    }
    // The fill is made opaque here, whatever alpha the caller passed.
    auto texture = make(m_gpu, paintRing(fill.withAlpha(1.0f)));
    const Texture* result = texture.get();
    m_rings.emplace(key, std::move(texture));
    return result;
}

// With a null renderer the texture keeps only its pixels in memory and its GPU handle is not set
// here.
std::unique_ptr<Texture> SpriteBank::make(SDL_Renderer* gpu, const SpriteCanvas& canvas) {
    auto texture = std::make_unique<Texture>(Texture::fromStraight(canvas.width(), canvas.height(), canvas.argb()));
    if (gpu != nullptr) {
        upload(gpu, *texture);
    }
    return texture;
}

void SpriteBank::upload(SDL_Renderer* gpu, Texture& texture) {
    texture.gpu = SDL_CreateTexture(gpu, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texture.width,
                                    texture.height);
    if (texture.gpu == nullptr) {
        // A failure is logged but not passed on: the handle stays null while the pixels in memory
        // remain, so whoever draws must check the handle.
        engine::Log::error(std::string("frontend: cannot create a texture: ") + SDL_GetError());
        return;
    }
    // SDL's blend mode multiplies colour by alpha itself, so it needs straight pixels;
    // premultiplied ones would be darkened twice at soft edges.
    const auto pixels = texture.straight();
    // The last argument is the length of a row in bytes, at 4 bytes a pixel.
    SDL_UpdateTexture(texture.gpu, nullptr, pixels.data(), texture.width * 4);
    // Opaque pictures are copied without blending, which gives the same result for less work.
    SDL_SetTextureBlendMode(texture.gpu, texture.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

} // namespace pirrowick::app
