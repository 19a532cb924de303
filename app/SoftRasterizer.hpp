#pragma once

#include <cstdint>
#include <vector>

struct ImDrawData;
struct ImDrawVert;

namespace pirrowick::app {

struct Texture;

/// Where the software rasteriser draws: opaque 0xFFRRGGBB words (SDL's ARGB8888), `pitch` words
/// per row.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

/// Draws Dear ImGui draw data into memory, fast enough for a busy frame at 1280 × 720 in a few
/// milliseconds with no GPU.
///
/// Texture ids are `Texture*` (null: plain white). Axis-aligned quads with one colour — rectangles,
/// sprites, glyphs — are filled and blitted row by row (nearest texel); every other triangle is
/// rasterised with the top-left rule, its colour and texture coordinates interpolated. Blending is
/// premultiplied "over"; clip rectangles are honoured. Pixel centres sit at (x + 0.5, y + 0.5).
/// Keeps its scratch buffers between frames, so a frame allocates nothing once warmed up.
class SoftRasterizer final {
public:
    void clear(const PixelTarget& target, std::uint32_t argb) const;
    void render(const ImDrawData& data, const PixelTarget& target);

    /// Number of quads and of triangles drawn in the last `render` (for the benchmark).
    int quadCount() const { return m_quads; }
    int triangleCount() const { return m_triangles; }

private:
    struct Clip {
        int x0, y0, x1, y1; // pixel rows/columns [x0, x1) × [y0, y1)
    };

    bool drawQuad(const ImDrawVert* v, const Texture* texture, const Clip& clip, const PixelTarget& target);
    void drawTriangle(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, const Texture* texture,
                      const Clip& clip, const PixelTarget& target);

    std::vector<int> m_columns; // texel column of each pixel column of the current quad
    int m_quads = 0;
    int m_triangles = 0;
};

} // namespace pirrowick::app
