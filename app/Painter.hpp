#pragma once

#include <imgui.h>
#include <string_view>

#include "SpriteCanvas.hpp"
#include "Texture.hpp"


namespace pirrowick::app {

/// Draws into a Dear ImGui draw list in screen pixels (origin top left, y down).
///
/// Axis-aligned rectangles and sprites are emitted as single quads with one colour, which the SDL
/// software renderer turns into plain fills and blits; keep rotated shapes for small things.
class Painter final {
public:
    explicit Painter(ImDrawList* list) : m_list(list) {}

    ImDrawList* list() const { return m_list; }

    void rect(ImVec2 min, ImVec2 max, ImU32 colour);
    /// An outline `thickness` pixels wide inside the rectangle (four thin rectangles).
    void frame(ImVec2 min, ImVec2 max, ImU32 colour, float thickness);
    void sprite(const Texture* texture, ImVec2 min, ImVec2 max, ImU32 tint = IM_COL32_WHITE);
    /// Only the part [uvMin, uvMax] of the texture (0..1), e.g. a partly filled bar.
    void spritePart(const Texture* texture, ImVec2 min, ImVec2 max, ImVec2 uvMin, ImVec2 uvMax,
                    ImU32 tint = IM_COL32_WHITE);
    /// A sprite stretched without stretching its corners: the texture's outer `border` pixels
    /// (all four sides) are drawn `corner` screen pixels wide, the middle stretches (nine quads).
    void nineSlice(const Texture* texture, ImVec2 min, ImVec2 max, float border, float corner,
                   ImU32 tint = IM_COL32_WHITE);
    /// A sprite turned by `radians` about its centre (clockwise on screen for positive angles).
    void spriteRotated(const Texture* texture, ImVec2 centre, ImVec2 halfSize, float radians,
                       ImU32 tint = IM_COL32_WHITE);
    /// A sprite on a parallelogram: corners centre ± right ± up (any orientation).
    void spriteAxes(const Texture* texture, ImVec2 centre, ImVec2 right, ImVec2 up, ImU32 tint = IM_COL32_WHITE);

    void text(ImFont* font, float size, ImVec2 topLeft, ImU32 colour, std::string_view text);
    /// Text centred on a point.
    void textCentred(ImFont* font, float size, ImVec2 centre, ImU32 colour, std::string_view text);
    static ImVec2 measure(ImFont* font, float size, std::string_view text);
    /// Text in a box: wrapped at the box's width, each line aligned (-1 left, 0 centre, 1 right),
    /// the block centred vertically.
    void textBox(ImFont* font, float size, ImVec2 min, ImVec2 max, ImU32 colour, std::string_view text, int align);

    void pushClip(ImVec2 min, ImVec2 max) { m_list->PushClipRect(min, max, true); }
    void popClip() { m_list->PopClipRect(); }

    static ImU32 colour(Rgba c);
    static ImU32 colour(float r, float g, float b, float a = 1.0f) { return colour(Rgba{r, g, b, a}); }

private:
    ImDrawList* m_list;
};

} // namespace pirrowick::app
