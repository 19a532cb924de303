/*
 * Appends filled rectangles, textured quads and text to an ImGui draw list, in pixels with y
 * pointing down. Rectangles, upright sprites and text origins are rounded to whole pixels, while
 * rotated quads keep their exact corners. The sprite calls narrow down to `spritePart` or, when
 * turned, to a free quad; the text calls rely on `measure` for placement. Fully transparent or
 * empty shapes are dropped before they reach the list.
 */
#include "Painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pirrowick::app {

namespace {

// Shapes that share an edge coordinate round it to the same pixel, so neighbours meet without a
// gap or an overlap.
ImVec2 snapped(ImVec2 p) {
    return {std::round(p.x), std::round(p.y)};
}

// The draw command holds only this pointer, which `ImGuiLayer::drawWithGpu` casts back to a
// `Texture`, so the texture must outlive the rendering of the frame.
ImTextureID id(const Texture* texture) {
    return const_cast<Texture*>(texture);
}

} // namespace

// Channels are clamped before rounding, so 1.5 gives 255 and 0.5 gives 128.
ImU32 Painter::colour(Rgba c) {
    auto byte = [](float v) { return static_cast<ImU32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

void Painter::rect(ImVec2 min, ImVec2 max, ImU32 colour) {
    if ((colour & IM_COL32_A_MASK) == 0) {
        return;
    }
    m_list->AddRectFilled(snapped(min), snapped(max), colour);
}

// The top and bottom strips take the full width and the sides fit between them, so a translucent
// colour is not blended twice in the corners.
void Painter::frame(ImVec2 min, ImVec2 max, ImU32 colour, float t) {
    rect(min, {max.x, min.y + t}, colour);
    rect({min.x, max.y - t}, max, colour);
    rect({min.x, min.y + t}, {min.x + t, max.y - t}, colour);
    rect({max.x - t, min.y + t}, {max.x, max.y - t}, colour);
}

void Painter::sprite(const Texture* texture, ImVec2 min, ImVec2 max, ImU32 tint) {
    spritePart(texture, min, max, {0, 0}, {1, 1}, tint);
}

void Painter::spritePart(const Texture* texture, ImVec2 min, ImVec2 max, ImVec2 uvMin, ImVec2 uvMax, ImU32 tint) {
    if (texture == nullptr || (tint & IM_COL32_A_MASK) == 0) {
        return;
    }
    const ImVec2 a = snapped(min);
    const ImVec2 b = snapped(max);
    // Checked after rounding, so a sprite thinner than a pixel can vanish; `nineSlice` relies on
    // this to drop its empty middle cells.
    if (b.x <= a.x || b.y <= a.y) {
        return;
    }
    m_list->AddImage(id(texture), a, b, uvMin, uvMax, tint);
}

void Painter::nineSlice(const Texture* texture, ImVec2 min, ImVec2 max, float border, float corner, ImU32 tint) {
    if (texture == nullptr || texture->width <= 0 || texture->height <= 0) {
        return;
    }
    // `corner` is the drawn size and `border` the size in texels. Corners shrink to half the
    // shorter side: in a box 20 wide and 40 high, a corner of 16 becomes 10 and the middle column
    // has no width.
    const float c = std::min({corner, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
    if (c <= 0.0f) {
        return;
    }
    const float u = border / static_cast<float>(texture->width);
    const float v = border / static_cast<float>(texture->height);
    const float xs[4] = {min.x, min.x + c, max.x - c, max.x};
    const float ys[4] = {min.y, min.y + c, max.y - c, max.y};
    const float us[4] = {0.0f, u, 1.0f - u, 1.0f};
    const float vs[4] = {0.0f, v, 1.0f - v, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            spritePart(texture, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                       {us[col + 1], vs[row + 1]}, tint);
        }
    }
}

// With y down, a positive angle turns clockwise on screen: at a quarter turn `right` points down
// and `up` points right. At 0, `up` is (0, -halfSize.y), which `spriteAxes` draws as an upright
// sprite.
void Painter::spriteRotated(const Texture* texture, ImVec2 centre, ImVec2 halfSize, float radians, ImU32 tint) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    spriteAxes(texture, centre, {halfSize.x * c, halfSize.x * s}, {halfSize.y * s, -halfSize.y * c}, tint);
}

void Painter::spriteAxes(const Texture* texture, ImVec2 centre, ImVec2 right, ImVec2 up, ImU32 tint) {
    if (texture == nullptr || (tint & IM_COL32_A_MASK) == 0) {
        return;
    }
    // Axis-aligned: the cheap path.
    if (std::abs(right.y) < 0.01f && std::abs(up.x) < 0.01f && right.x > 0 && up.y < 0) {
        // `up.y` is negative here, so adding it gives the top edge. Mirrored axes fail the test
        // above and go to the quad, since `spritePart` would drop a reversed rectangle.
        sprite(texture, {centre.x - right.x, centre.y + up.y}, {centre.x + right.x, centre.y - up.y}, tint);
        return;
    }
    const ImVec2 topLeft{centre.x - right.x + up.x, centre.y - right.y + up.y};
    const ImVec2 topRight{centre.x + right.x + up.x, centre.y + right.y + up.y};
    const ImVec2 bottomRight{centre.x + right.x - up.x, centre.y + right.y - up.y};
    const ImVec2 bottomLeft{centre.x - right.x - up.x, centre.y - right.y - up.y};
    m_list->AddImageQuad(id(texture), topLeft, topRight, bottomRight, bottomLeft, {0, 0}, {1, 0}, {1, 1}, {0, 1}, tint);
}

void Painter::text(ImFont* font, float size, ImVec2 topLeft, ImU32 colour, std::string_view text) {
    if (text.empty() || (colour & IM_COL32_A_MASK) == 0) {
        return;
    }
    m_list->AddText(font, size, snapped(topLeft), colour, text.data(), text.data() + text.size());
}

void Painter::textCentred(ImFont* font, float size, ImVec2 centre, ImU32 colour, std::string_view text) {
    const ImVec2 extent = measure(font, size, text);
    this->text(font, size, {centre.x - extent.x / 2, centre.y - extent.y / 2}, colour, text);
}

// The huge width limit and the wrap width of 0 turn wrapping off, so only newlines in the text
// start a new line.
ImVec2 Painter::measure(ImFont* font, float size, std::string_view text) {
    if (font == nullptr || text.empty()) {
        return {0, 0};
    }
    return font->CalcTextSizeA(size, 1e9f, 0.0f, text.data(), text.data() + text.size());
}

// Wraps the text to the box's width and centres the block of lines vertically. Nothing is clipped,
// and text beyond 64 lines is not drawn.
void Painter::textBox(ImFont* font, float size, ImVec2 min, ImVec2 max, ImU32 colour, std::string_view text,
                      int align) {
    if (font == nullptr || text.empty() || (colour & IM_COL32_A_MASK) == 0) {
        return;
    }
    const float width = std::max(1.0f, max.x - min.x);
    // The wrap call takes a scale relative to the font's own size, unlike `measure`, which takes
    // pixels.
    const float scale = size / font->FontSize;
    // Break into lines: at newlines, and where a word would cross the box's edge.
    struct Line {
        const char* begin;
        const char* end;
    };
    Line lines[64];
    int count = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end && count < 64) {
        const char* lineEnd = font->CalcWordWrapPositionA(scale, p, end, width);
        if (lineEnd == p) {
            lineEnd = p + 1; // a single glyph wider than the box
        }
        // The wrap position can lie beyond a newline, so the line is cut at the first one inside
        // it.
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(lineEnd - p)));
        if (newline != nullptr) {
            lineEnd = newline;
        }
        const char* trimmed = lineEnd;
        while (trimmed > p && (trimmed[-1] == ' ' || trimmed[-1] == '\r')) {
            --trimmed;
        }
        lines[count++] = {p, trimmed};
        p = lineEnd;
        // Skips the whole run of spaces and newlines, so "a\n\nb" gives two lines with no blank
        // one between.
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r')) {
            ++p;
        }
    }
    const float lineHeight = size;
    // Three lines of size 20 in a box 100 high start 20 below its top; in a box 40 high they start
    // 10 above it and overrun both edges equally.
    float y = min.y + ((max.y - min.y) - lineHeight * static_cast<float>(count)) * 0.5f;
    for (int i = 0; i < count; ++i, y += lineHeight) {
        const std::string_view line(lines[i].begin, static_cast<std::size_t>(lines[i].end - lines[i].begin));
        const float w = measure(font, size, line).x;
        // A negative `align` sets lines to the left, a positive one to the right, and 0 centres
        // each line by its own width.
        const float x = align < 0 ? min.x : align > 0 ? max.x - w : min.x + (width - w) * 0.5f;
        this->text(font, size, {x, y}, colour, line);
    }
}

} // namespace pirrowick::app
