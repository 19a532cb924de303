/*
 * Turns Dear ImGui's command lists into pixels. For each command, render works out a clip
 * rectangle in whole pixels and walks the indices: six that form a rectangle go to drawQuad, and
 * when it declines or the pattern does not match, three go to drawTriangle. Both work in
 * premultiplied colour, multiplying texels by a Tint and blending with over, which expects an
 * opaque target, so a new picture starts with clear. Coverage of clips and quads is decided by
 * pixel centres through firstPixel, so rectangles that share an edge neither overlap nor leave a
 * gap.
 */
#include "SoftRasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <imgui.h>

#include "Texture.hpp"

namespace pirrowick::app {

namespace {

/// x × y / 255, rounded, for 0..255 values.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    // Rounds without a division: 128 × 128 gives t = 16512, then (16512 + 64) >> 8 = 64, the
    // rounded value of 16384 / 255. Multiplying by 255 returns the other factor unchanged.
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

/// A premultiplied tint from an ImGui vertex colour (straight RGBA).
struct Tint {
    std::uint32_t r, g, b, a;
    bool white;

    explicit Tint(ImU32 col) {
        const std::uint32_t cr = (col >> IM_COL32_R_SHIFT) & 0xFF;
        const std::uint32_t cg = (col >> IM_COL32_G_SHIFT) & 0xFF;
        const std::uint32_t cb = (col >> IM_COL32_B_SHIFT) & 0xFF;
        a = (col >> IM_COL32_A_SHIFT) & 0xFF;
        r = mul255(cr, a);
        g = mul255(cg, a);
        b = mul255(cb, a);
        // The AND is 255 only when all four channels are 255, so this one flag tells apply that
        // the texel can pass through unchanged.
        white = (cr & cg & cb & a) == 255;
    }

    /// A premultiplied texel times the tint.
    std::uint32_t apply(std::uint32_t texel) const {
        if (white) {
            return texel;
        }
        // The texel is premultiplied: colour channels scale by the tint's premultiplied colour
        // relative to its alpha, which is the same as scaling by the straight tint colour.
        const std::uint32_t ta = texel >> 24;
        const std::uint32_t tr = (texel >> 16) & 0xFF;
        const std::uint32_t tg = (texel >> 8) & 0xFF;
        const std::uint32_t tb = texel & 0xFF;
        return (mul255(ta, a) << 24) | (mul255(tr, r) << 16) | (mul255(tg, g) << 8) | mul255(tb, b);
    }
};

/// Premultiplied `src` over an opaque `dst`.
inline std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t sa = src >> 24;
    if (sa == 255) {
        return src | 0xFF000000u;
    }
    // The source already carries its alpha, so only the destination is scaled. The final sum stays
    // within each channel as long as no source channel exceeds its alpha: with alpha 128 the
    // source adds at most 128 and the destination at most 127.
    const std::uint32_t k = 255 - sa;
    // Two channels at a time: red and blue, then green.
    const std::uint32_t rb = (dst & 0x00FF00FFu) * k + 0x00800080u;
    const std::uint32_t g = (dst & 0x0000FF00u) * k + 0x00008000u;
    // The same rounding as mul255, done on two channels in place. Red and blue lie 16 bits apart,
    // and a product of at most 65025 plus its rounding terms stays within its own half of the
    // word; the mask keeps the high byte of each.
    const std::uint32_t rbScaled = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    const std::uint32_t gScaled = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    return 0xFF000000u | ((src & 0x00FFFFFFu) + rbScaled + gScaled);
}

inline std::uint32_t texelAt(const Texture* texture, float u, float v) {
    // A missing or empty texture reads as white, which leaves the tint as the final colour.
    if (texture == nullptr || texture->width == 0) {
        return 0xFFFFFFFFu;
    }
    // Coordinates are scaled to a texel and clamped to the border: in a texture 4 wide, u = 1.0
    // gives 4 and becomes column 3.
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(texture->width)), 0, texture->width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(texture->height)), 0, texture->height - 1);
    return texture->premultiplied[static_cast<std::size_t>(y) * texture->width + x];
}

/// Pixel columns whose centres lie in [a, b).
inline int firstPixel(float a) {
    // Pixel x has its centre at x + 0.5, so it lies at or after a when x >= a - 0.5. The span
    // [2.5, 4.5) gives 2 and 4, covering pixels 2 and 3, and a span that starts at 4.5 carries on
    // with pixel 4.
    return static_cast<int>(std::ceil(a - 0.5f));
}

/// The straight RGBA of an ImGui colour as a premultiplied ARGB word (for untextured pixels).
inline std::uint32_t premultipliedColour(ImU32 col) {
    const Tint t(col);
    return (t.a << 24) | (t.r << 16) | (t.g << 8) | t.b;
}

} // namespace

void SoftRasterizer::clear(const PixelTarget& target, std::uint32_t argb) const {
    for (int y = 0; y < target.height; ++y) {
        // Rows are pitch words apart, which may be more than width; only the visible width is
        // filled. Alpha is forced to 255 because over treats the target as opaque.
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        std::fill(row, row + target.width, argb | 0xFF000000u);
    }
}

void SoftRasterizer::render(const ImDrawData& data, const PixelTarget& target) {
    m_quads = 0;
    m_triangles = 0;
    const ImVec2 offset = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback != nullptr) {
                continue; // no callbacks are used by the front end
            }
            // Clip edges follow the same centre rule as the shapes and are cut to the target here,
            // so the drawing loops need no bounds test of their own.
            Clip clip{std::max(0, firstPixel(cmd.ClipRect.x - offset.x)), std::max(0, firstPixel(cmd.ClipRect.y - offset.y)),
                      std::min(target.width, firstPixel(cmd.ClipRect.z - offset.x)),
                      std::min(target.height, firstPixel(cmd.ClipRect.w - offset.y))};
            if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) {
                continue;
            }
            const auto* texture = static_cast<const Texture*>(cmd.GetTexID());
            // A command's indices count from its own VtxOffset, so the base has to be worked out
            // again for each command.
            const ImDrawVert* base = vertices + cmd.VtxOffset;
            const ImDrawIdx* idx = indices + cmd.IdxOffset;
            unsigned i = 0;
            // A rectangle that drawQuad declines, such as a rotated sprite, advances by three
            // indices only: its first half is drawn as a triangle and its second half is picked up
            // on the next pass. A quad counts in m_quads once it is handled, even if it was
            // clipped away or invisible.
            while (i + 3 <= cmd.ElemCount) {
                // ImGui writes rectangles as (v, v+1, v+2) (v, v+2, v+3).
                if (i + 6 <= cmd.ElemCount && idx[i + 3] == idx[i] && idx[i + 4] == idx[i + 2] &&
                    idx[i + 1] == idx[i] + 1 && idx[i + 2] == idx[i] + 2 && idx[i + 5] == idx[i] + 3 &&
                    drawQuad(base + idx[i], texture, clip, target)) {
                    ++m_quads;
                    i += 6;
                    continue;
                }
                drawTriangle(base[idx[i]], base[idx[i + 1]], base[idx[i + 2]], texture, clip, target);
                ++m_triangles;
                i += 3;
            }
        }
    }
}

// Takes the four corners in the order ImGui writes them, with v[0] and v[2] opposite each other.
// False means nothing was drawn and the caller must fall back to triangles; true also covers quads
// that touch no pixel.
bool SoftRasterizer::drawQuad(const ImDrawVert* v, const Texture* texture, const Clip& clip,
                              const PixelTarget& target) {
    // Axis aligned, one colour, texture coordinates following the axes.
    const bool aligned = v[0].pos.y == v[1].pos.y && v[1].pos.x == v[2].pos.x && v[2].pos.y == v[3].pos.y &&
                         v[3].pos.x == v[0].pos.x;
    const bool oneColour = v[0].col == v[1].col && v[0].col == v[2].col && v[0].col == v[3].col;
    const bool uvAligned = v[0].uv.y == v[1].uv.y && v[1].uv.x == v[2].uv.x && v[2].uv.y == v[3].uv.y &&
                           v[3].uv.x == v[0].uv.x;
    if (!aligned || !oneColour || !uvAligned) {
        return false;
    }
    const Tint tint(v[0].col);
    if (tint.a == 0) {
        return true; // invisible: nothing to draw
    }
    float x0 = v[0].pos.x, x1 = v[2].pos.x, u0 = v[0].uv.x, u1 = v[2].uv.x;
    float y0 = v[0].pos.y, y1 = v[2].pos.y, t0 = v[0].uv.y, t1 = v[2].uv.y;
    // Corners may come in reverse order, as for a mirrored sprite. Swapping the texture
    // coordinates along with the positions keeps the mirroring while the loops run upwards.
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(u0, u1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
        std::swap(t0, t1);
    }
    const int px0 = std::max(clip.x0, firstPixel(x0));
    const int px1 = std::min(clip.x1, firstPixel(x1));
    const int py0 = std::max(clip.y0, firstPixel(y0));
    const int py1 = std::min(clip.y1, firstPixel(y1));
    if (px1 <= px0 || py1 <= py0) {
        return true;
    }
    // When every corner reads the same texel, one colour serves the whole quad, so it is looked up
    // once and an opaque one is filled in without blending.
    const bool solid = texture == nullptr || (u0 == u1 && t0 == t1);
    if (solid) {
        const std::uint32_t colour = tint.apply(texelAt(texture, u0, t0));
        const bool opaque = (colour >> 24) == 255;
        for (int y = py0; y < py1; ++y) {
            std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
            if (opaque) {
                std::fill(row + px0, row + px1, colour);
            } else if ((colour >> 24) != 0) {
                for (int x = px0; x < px1; ++x) {
                    row[x] = over(colour, row[x]);
                }
            }
        }
        return true;
    }
    // Texel column of each pixel column, worked out once for the quad.
    const float du = (u1 - u0) / (x1 - x0);
    // Neither divisor can be zero here: the earlier test found at least one pixel centre between
    // the edges in both directions.
    const float dv = (t1 - t0) / (y1 - y0);
    m_columns.resize(static_cast<std::size_t>(px1 - px0));
    for (int x = px0; x < px1; ++x) {
        // The distance is measured from the unclipped x0, so clipping hides texels without
        // shifting the rest. With x0 = 10, x1 = 14, u from 0 to 1 and a texture 8 wide, pixels 10
        // to 13 read texel columns 1, 3, 5 and 7.
        const float u = u0 + (static_cast<float>(x) + 0.5f - x0) * du;
        m_columns[static_cast<std::size_t>(x - px0)] =
            std::clamp(static_cast<int>(u * static_cast<float>(texture->width)), 0, texture->width - 1);
    }
    // Plain copying skips the blend, so it relies on the texture's opaque flag being set only when
    // each texel has alpha 255; otherwise non-opaque words would end up in the target.
    const bool copy = texture->opaque && tint.white;
    for (int y = py0; y < py1; ++y) {
        const float tv = t0 + (static_cast<float>(y) + 0.5f - y0) * dv;
        const int ty = std::clamp(static_cast<int>(tv * static_cast<float>(texture->height)), 0, texture->height - 1);
        const std::uint32_t* texRow = texture->premultiplied.data() + static_cast<std::size_t>(ty) * texture->width;
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        const int* column = m_columns.data() - px0;
        if (copy) {
            for (int x = px0; x < px1; ++x) {
                row[x] = texRow[column[x]];
            }
        } else if (tint.white) {
            for (int x = px0; x < px1; ++x) {
                const std::uint32_t s = texRow[column[x]];
                if ((s >> 24) != 0) {
                    row[x] = over(s, row[x]);
                }
            }
        } else {
            for (int x = px0; x < px1; ++x) {
                const std::uint32_t s = texRow[column[x]];
                if ((s >> 24) != 0) {
                    row[x] = over(tint.apply(s), row[x]);
                }
            }
        }
    }
    return true;
}

// Scans the triangle's bounding box and tests each pixel centre against three edge functions.
// Their values serve twice: the signs decide coverage, and divided by the area they are the
// weights for mixing the corners.
void SoftRasterizer::drawTriangle(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c,
                                  const Texture* texture, const Clip& clip, const PixelTarget& target) {
    const ImVec2 p0 = a.pos;
    ImVec2 p1 = b.pos;
    ImVec2 p2 = c.pos;
    const ImDrawVert* v1 = &b;
    const ImDrawVert* v2 = &c;
    // Twice the signed area. Near zero the corners lie in a line, so there is nothing to fill and
    // dividing by it further down would be meaningless.
    float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (std::abs(area) < 1e-6f) {
        return;
    }
    if (area < 0) { // make the winding positive
        // Positions and vertices are swapped together, so p1 still belongs to v1 when colours and
        // texture coordinates are mixed.
        std::swap(p1, p2);
        std::swap(v1, v2);
        area = -area;
    }
    const int px0 = std::max(clip.x0, firstPixel(std::min({p0.x, p1.x, p2.x})));
    // The extra column makes the box include its far edge; the edge tests then decide which of
    // those pixels count.
    const int px1 = std::min(clip.x1, firstPixel(std::max({p0.x, p1.x, p2.x})) + 1);
    const int py0 = std::max(clip.y0, firstPixel(std::min({p0.y, p1.y, p2.y})));
    const int py1 = std::min(clip.y1, firstPixel(std::max({p0.y, p1.y, p2.y})) + 1);
    if (px1 <= px0 || py1 <= py0) {
        return;
    }
    // Edge e_i is opposite vertex i: w_i(p) = cross(p_j - p_k, p - p_k) > 0 inside.
    struct Edge {
        // dy multiplies x and dx multiplies y, so moving one pixel to the right adds dy to the
        // value.
        float dx, dy, c;
        bool topLeft;
        float at(float x, float y) const { return dy * x + dx * y + c; }
    };
    auto makeEdge = [](ImVec2 from, ImVec2 to) {
        // w(p) = (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x)
        Edge e{};
        e.dy = -(to.y - from.y);
        e.dx = to.x - from.x;
        e.c = -(e.dy * from.x + e.dx * from.y);
        // Positive winding is clockwise on screen (y down): a top edge runs horizontally to the
        // right, a left edge runs upwards. Pixels on those edges belong to this triangle.
        e.topLeft = (to.y == from.y && to.x > from.x) || (to.y < from.y);
        return e;
    };
    // For corners (0,0), (4,0) and (0,4) the area is 16. At (0.5, 0.5) the edges give 12, 2 and 2,
    // which add up to 16 and become weights 0.75, 0.125 and 0.125. At (3.5, 0.5) e0 is exactly 0
    // and is neither a top nor a left edge, so the pixel is left to a triangle on the other side
    // and is not blended twice.
    const Edge e0 = makeEdge(p1, p2);
    const Edge e1 = makeEdge(p2, p0);
    const Edge e2 = makeEdge(p0, p1);
    const float invArea = 1.0f / area;

    const bool oneColour = a.col == v1->col && a.col == v2->col;
    const bool oneUv = texture == nullptr || (a.uv.x == v1->uv.x && a.uv.x == v2->uv.x && a.uv.y == v1->uv.y &&
                                              a.uv.y == v2->uv.y);
    const std::uint32_t flat = oneColour && oneUv ? Tint(a.col).apply(texelAt(texture, a.uv.x, a.uv.y)) : 0;
    // flat is also 0 when colour or texel varies, so both flags must hold before it can mean an
    // invisible triangle.
    if (oneColour && oneUv && (flat >> 24) == 0) {
        return;
    }
    auto channel = [](ImU32 col, int shift) { return static_cast<float>((col >> shift) & 0xFF); };
    for (int y = py0; y < py1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        float w0 = e0.at(static_cast<float>(px0) + 0.5f, cy);
        float w1 = e1.at(static_cast<float>(px0) + 0.5f, cy);
        float w2 = e2.at(static_cast<float>(px0) + 0.5f, cy);
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        // The edge values are computed afresh for each row, so rounding from these additions
        // cannot build up down the triangle. The additions sit in the loop header so that they
        // also run for pixels skipped by continue.
        for (int x = px0; x < px1; ++x, w0 += e0.dy, w1 += e1.dy, w2 += e2.dy) {
            const bool inside = (w0 > 0 || (w0 == 0 && e0.topLeft)) && (w1 > 0 || (w1 == 0 && e1.topLeft)) &&
                                (w2 > 0 || (w2 == 0 && e2.topLeft));
            if (!inside) {
                continue;
            }
            std::uint32_t src = flat;
            if (!(oneColour && oneUv)) {
                const float l0 = w0 * invArea;
                const float l1 = w1 * invArea;
                // Taken from the other two so that the weights add up to one.
                const float l2 = 1.0f - l0 - l1;
                ImU32 col = a.col;
                if (!oneColour) {
                    auto mix = [&](int shift) {
                        const float v = channel(a.col, shift) * l0 + channel(v1->col, shift) * l1 +
                                        channel(v2->col, shift) * l2;
                        // Corner colours are mixed as straight RGBA and premultiplied afterwards
                        // by Tint. The clamp keeps a rounding overshoot from spilling into the
                        // bits of the next channel.
                        return static_cast<ImU32>(std::clamp(v + 0.5f, 0.0f, 255.0f)) << shift;
                    };
                    col = mix(IM_COL32_R_SHIFT) | mix(IM_COL32_G_SHIFT) | mix(IM_COL32_B_SHIFT) | mix(IM_COL32_A_SHIFT);
                }
                std::uint32_t texel = 0xFFFFFFFFu;
                if (!oneUv) {
                    texel = texelAt(texture, a.uv.x * l0 + v1->uv.x * l1 + v2->uv.x * l2,
                                    a.uv.y * l0 + v1->uv.y * l1 + v2->uv.y * l2);
                } else if (texture != nullptr) {
                    texel = texelAt(texture, a.uv.x, a.uv.y);
                }
                src = Tint(col).apply(texel);
            }
            if ((src >> 24) != 0) {
                row[x] = over(src, row[x]);
            }
        }
    }
}

} // namespace pirrowick::app
