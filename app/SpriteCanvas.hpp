#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pirrowick::app {

/// A straight (not premultiplied) RGBA colour, channels 0..1.
struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    Rgba scaled(float k) const { return {r * k, g * k, b * k, a}; }
    Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Rgba mix(Rgba x, Rgba y, float t);
    /// 0xRRGGBB with full opacity.
    static Rgba hex(std::uint32_t rgb, float alpha = 1.0f);
};

/// A small CPU picture that sprites are painted into once, at start-up, before they become
/// textures. Shapes are given as signed distance functions in pixels (negative inside), which makes
/// every edge smooth (one pixel of anti-aliasing) at any size. Never used per frame.
class SpriteCanvas final {
public:
    using Distance = std::function<float(float x, float y)>;
    using Shade = std::function<Rgba(float x, float y)>;

    SpriteCanvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Paints the shape over what is there, each pixel centre (x + 0.5, y + 0.5) shaded by `shade`.
    void paint(const Distance& shape, const Shade& shade);
    void paint(const Distance& shape, Rgba colour);

    /// The pixels as 0xAARRGGBB words, rows top to bottom (SDL's ARGB8888).
    std::vector<std::uint32_t> argb() const;
    Rgba at(int x, int y) const;

    // Signed distances of common shapes, in pixels.
    static float circle(float x, float y, float cx, float cy, float radius);
    static float roundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
    static float segment(float x, float y, float ax, float ay, float bx, float by, float halfThickness);
    /// A convex polygon given by its corners in order (either winding).
    static float polygon(float x, float y, const std::vector<float>& xy);
    /// A star with `points` tips between `inner` and `outer` radius, one tip straight up.
    static float star(float x, float y, float cx, float cy, float outer, float inner, int points);

private:
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

} // namespace pirrowick::app
