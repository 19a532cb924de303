/*
 * Hashes the game id into a hue, derives a small palette from it and composes the picture pixel by
 * pixel in floating point, back to front: gradient, pole, then the rings, each over its own
 * shadow. A shape is a function from a pixel centre to a coverage between 0 and 1, which blend()
 * takes as the mixing weight, so edges come out smooth without supersampling. Only the end of each
 * pixel rounds to bytes, and the finished RGBA buffer goes to PngEncoder.
 */
#include "server/IconPainter.hpp"

#include "server/PngEncoder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pirrowick::server {
namespace {

struct Rgb {
    double r, g, b;
};

// 32-bit FNV-1a, relying on unsigned wraparound. Bytes are read as unsigned so that values above
// 127 are not sign-extended into the hash. Any change here recolours the icons.
std::uint32_t fnv1a(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// HSV to RGB with the hue in degrees. Hues past 360 wrap, so callers may add offsets freely, but
// they must not be negative. Hue 90, saturation 0.8, value 0.95: c = 0.76, hp = 1.5, x = 0.38, m =
// 0.19, giving (0.57, 0.95, 0.19).
Rgb fromHue(double hue, double saturation, double value) {
    const double c = value * saturation;
    const double hp = std::fmod(hue, 360.0) / 60.0;
    const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    Rgb rgb{0, 0, 0};
    if (hp < 1) {
        rgb = {c, x, 0};
    } else if (hp < 2) {
        rgb = {x, c, 0};
    } else if (hp < 3) {
        rgb = {0, c, x};
    } else if (hp < 4) {
        rgb = {0, x, c};
    } else if (hp < 5) {
        rgb = {x, 0, c};
    } else {
        rgb = {c, 0, x};
    }
    const double m = value - c;
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

// Coverage of a rounded rectangle, with one pixel of smooth edge.
double roundedBox(double x, double y, double cx, double cy, double halfW, double halfH, double radius) {
    // Zero along the straight sides, so only the corners measure a curved distance. With halfW
    // equal to radius, as for the pole, the ends become half circles.
    const double qx = std::max(std::fabs(x - cx) - (halfW - radius), 0.0);
    const double qy = std::max(std::fabs(y - cy) - (halfH - radius), 0.0);
    const double d = std::sqrt(qx * qx + qy * qy) - radius;
    return std::clamp(0.5 - d, 0.0, 1.0);
}

double ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    // Scaling by the smaller radius turns the relative distance into roughly pixels. It is exact
    // along the short axis and softer along the long one.
    const double d = (std::sqrt(dx * dx + dy * dy) - 1.0) * std::min(rx, ry);
    return std::clamp(0.5 - d, 0.0, 1.0);
}

void blend(Rgb& into, const Rgb& colour, double alpha) {
    into.r += (colour.r - into.r) * alpha;
    into.g += (colour.g - into.g) * alpha;
    into.b += (colour.b - into.b) * alpha;
}

} // namespace

std::string IconPainter::paint(std::string_view gameId) {
    const std::uint32_t h = fnv1a(gameId);
    const double hue = static_cast<double>(h % 360);
    const Rgb top = fromHue(hue, 0.55, 0.95);
    const Rgb bottom = fromHue(hue + 20, 0.75, 0.65);
    const Rgb rings[3] = {fromHue(hue + 180, 0.8, 0.95), fromHue(hue + 120, 0.8, 0.95),
                          fromHue(hue + 240, 0.8, 0.95)};
    const Rgb pole{0.95, 0.93, 0.88};

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double t = py / kSize;
            Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                  top.b + (bottom.b - top.b) * t};
            blend(c, pole, roundedBox(px, py, 64, 62, 4, 40, 4));
            for (int i = 0; i < 3; ++i) {
                const double cy = 92 - i * 20;
                // Adding 3 to py moves the shadow up by 3 pixels, so a dark sliver shows above the
                // ring drawn next.
                blend(c, Rgb{0, 0, 0}, 0.25 * ellipse(px, py + 3, 64, cy, 34 - i * 4, 10));
                blend(c, rings[i], ellipse(px, py, 64, cy, 34 - i * 4, 10));
            }
            // The tile shape goes into alpha alone; the colours stay unmultiplied, as PNG expects.
            const double alpha = roundedBox(px, py, 64, 64, 62, 62, 22);
            const std::size_t at = (static_cast<std::size_t>(y) * kSize + x) * 4;
            rgba[at] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0, 1.0) * 255));
            rgba[at + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0, 1.0) * 255));
            rgba[at + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0, 1.0) * 255));
            rgba[at + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    return PngEncoder::encode(kSize, kSize, rgba);
}

} // namespace pirrowick::server
