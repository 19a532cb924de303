#pragma once

#include <array>

struct ImFont;

namespace pirrowick::app {

/// The game's typeface (DejaVu Sans) at a few sizes, baked into Dear ImGui's glyph atlas once.
///
/// Must be built into the current ImGui context before its first frame. Any size can be drawn:
/// `pick` gives the baked font that scales best to it.
class FontSet final {
public:
    static constexpr std::array<float, 7> kSizes = {16.0f, 22.0f, 28.0f, 36.0f, 44.0f, 64.0f, 96.0f};

    /// Adds the fonts to the current ImGui context's atlas, each `pixelScale` times larger (for
    /// high-density displays). Without the font file, ImGui's built-in font stands in (logged).
    void build(float pixelScale);

    /// The baked font to draw text of `sizePx` pixels with: the nearest size, so glyphs are scaled
    /// as little as possible (they are sampled without filtering in software).
    ImFont* pick(float sizePx) const;
    ImFont* body() const { return m_fonts[1]; }
    bool loadedTypeface() const { return m_loaded; }

private:
    std::array<ImFont*, kSizes.size()> m_fonts{};
    float m_scale = 1.0f;
    bool m_loaded = false;
};

} // namespace pirrowick::app
