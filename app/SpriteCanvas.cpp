/*
 * Paints smooth-edged shapes into an in-memory grid of straight-alpha colours and packs the result
 * into 32-bit words. Callers lay shapes one over another with `paint`, each given as a signed
 * distance function, and the static helpers supply such distances for common outlines. The order
 * of `paint` calls matters, because each one blends over the pixels left by those before it.
 */
#include "SpriteCanvas.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace pirrowick::app {

Rgba Rgba::mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Rgba::hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

SpriteCanvas::SpriteCanvas(int width, int height)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgba{0, 0, 0, 0}) {
    assert(width > 0 && height > 0 && "a canvas needs a size");
}

void SpriteCanvas::paint(const Distance& shape, const Shade& shade) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // The edge ramp is one pixel wide and centred on the outline: a distance of -0.5 or
            // less covers the pixel fully, 0 covers half of it, and 0.5 or more leaves it
            // untouched.
            const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (coverage <= 0.0f) {
                continue;
            }
            Rgba src = shade(px, py);
            src.a = std::clamp(src.a, 0.0f, 1.0f) * coverage;
            Rgba& dst = m_pixels[static_cast<std::size_t>(y) * m_width + x];
            // Source-over for straight alpha, so the weighted colours are divided by the new
            // alpha: white at 0.5 over opaque black gives alpha 1 and channels of 0.5. A zero
            // result is skipped, as it cannot be divided by.
            const float outA = src.a + dst.a * (1.0f - src.a);
            if (outA <= 0.0f) {
                continue;
            }
            auto channel = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / outA; };
            dst = {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), outA};
        }
    }
}

void SpriteCanvas::paint(const Distance& shape, Rgba colour) {
    paint(shape, [colour](float, float) { return colour; });
}

std::vector<std::uint32_t> SpriteCanvas::argb() const {
    std::vector<std::uint32_t> words(m_pixels.size());
    // Clamping comes before rounding, so a shade brighter than 1 cannot spill into the next
    // channel's bits; 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const Rgba& p = m_pixels[i];
        words[i] = (byte(p.a) << 24) | (byte(p.r) << 16) | (byte(p.g) << 8) | byte(p.b);
    }
    return words;
}

Rgba SpriteCanvas::at(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height && "pixel outside the canvas");
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

float SpriteCanvas::circle(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

float SpriteCanvas::roundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    // A radius beyond the shorter half side is cut down to it, which makes a pill.
    radius = std::min({radius, halfW, halfH});
    const float qx = std::abs(x - cx) - (halfW - radius);
    const float qy = std::abs(y - cy) - (halfH - radius);
    // With half sides 10 and 6 and radius 2, a point 12 right of the centre has qx 4 and qy -4 and
    // gives 4 + 0 - 2 = 2; the centre gives 0 - 4 - 2 = -6.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

float SpriteCanvas::segment(float x, float y, float ax, float ay, float bx, float by, float halfThickness) {
    const float pax = x - ax;
    const float pay = y - ay;
    const float bax = bx - ax;
    const float bay = by - ay;
    const float lengthSq = bax * bax + bay * bay;
    // Holding h within 0..1 rounds both ends. Equal ends have no direction, so h stays 0 and the
    // shape is a circle around that point.
    const float h = lengthSq > 0.0f ? std::clamp((pax * bax + pay * bay) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return std::hypot(pax - bax * h, pay - bay * h) - halfThickness;
}

float SpriteCanvas::polygon(float x, float y, const std::vector<float>& xy) {
    // Distance to a convex polygon: the largest signed distance to its edge lines, refined near
    // corners by the true distance to the outline so corners stay round-free but smooth.
    const std::size_t n = xy.size() / 2;
    assert(n >= 3 && "a polygon needs three corners");
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        area += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    // The sign of the doubled area tells the corner order, so the normals below point outwards for
    // either one.
    const float winding = area >= 0.0f ? 1.0f : -1.0f;
    float edgeMax = -1e9f;
    float outline = 1e9f;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const float ex = xy[2 * j] - xy[2 * i];
        const float ey = xy[2 * j + 1] - xy[2 * i + 1];
        const float len = std::hypot(ex, ey);
        if (len <= 0.0f) {
            continue;
        }
        // Outward normal for this winding (screen y points down).
        const float nx = winding * ey / len;
        const float ny = -winding * ex / len;
        edgeMax = std::max(edgeMax, (x - xy[2 * i]) * nx + (y - xy[2 * i + 1]) * ny);
        outline = std::min(outline, segment(x, y, xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], 0.0f));
    }
    // Outside and near a corner the largest line distance falls short of the true one, so the
    // distance to the outline is used there.
    return edgeMax > 0.0f ? outline : edgeMax;
}

float SpriteCanvas::star(float x, float y, float cx, float cy, float outer, float inner, int points) {
    // The star is the union of `points` triangles (centre, inner corner, tip, inner corner) — take the
    // smallest distance to any of these convex pieces.
    float best = 1e9f;
    const float step = std::numbers::pi_v<float> / static_cast<float>(points);
    for (int i = 0; i < points; ++i) {
        // Five points make the step 36 degrees: tips fall at -90 (straight up), -18, 54 and so on,
        // with inner corners 36 degrees to either side.
        const float tip = -std::numbers::pi_v<float> / 2.0f + 2.0f * step * static_cast<float>(i);
        const std::vector<float> piece = {cx,
                                          cy,
                                          cx + inner * std::cos(tip - step),
                                          cy + inner * std::sin(tip - step),
                                          cx + outer * std::cos(tip),
                                          cy + outer * std::sin(tip),
                                          cx + inner * std::cos(tip + step),
                                          cy + inner * std::sin(tip + step)};
        best = std::min(best, polygon(x, y, piece));
    }
    return best;
}

} // namespace pirrowick::app
