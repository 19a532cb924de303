#include "FontSet.hpp"

#include <cmath>
#include <filesystem>
#include <imgui.h>

#include "platform/Log.hpp"

namespace pirrowick::app {

namespace {

// Latin with its supplements, general punctuation, currency signs, arrows, check marks.
const ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2010, 0x205E, 0x20A0, 0x20CF, 0x2190, 0x21FF, 0x2713, 0x2717, 0};
// The large sizes (titles, big numbers) carry Latin-1 only, which keeps the atlas small.
const ImWchar kLargeGlyphRanges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2026, 0x2026, 0x20AC, 0x20AC, 0};
constexpr float kLargeFromPx = 44.0f;

} // namespace

void FontSet::build(float pixelScale) {
    ImGuiIO& io = ImGui::GetIO();
    m_scale = pixelScale;
    const char* path = PIRROWICK_FONT_PATH;
    m_loaded = std::filesystem::exists(path);
    if (!m_loaded) {
        engine::Log::error(std::string("frontend: the font ") + path +
                           " is missing (install fonts-dejavu-core); using the built-in font");
    }
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        ImFontConfig config;
        config.OversampleH = 1; // crisp enough at these sizes, and a smaller atlas
        config.OversampleV = 1;
        config.PixelSnapH = true;
        if (m_loaded) {
            m_fonts[i] = io.Fonts->AddFontFromFileTTF(path, kSizes[i] * pixelScale, &config,
                                                      kSizes[i] >= kLargeFromPx ? kLargeGlyphRanges : kGlyphRanges);
        } else {
            config.SizePixels = kSizes[i] * pixelScale;
            m_fonts[i] = io.Fonts->AddFontDefault(&config);
        }
    }
    io.FontDefault = m_fonts[1];
    io.Fonts->Build();
}

ImFont* FontSet::pick(float sizePx) const {
    std::size_t best = 0;
    for (std::size_t i = 1; i < kSizes.size(); ++i) {
        // Compare on a log scale: 40 px is nearer 36 than 48.
        if (std::abs(std::log(kSizes[i] * m_scale / sizePx)) < std::abs(std::log(kSizes[best] * m_scale / sizePx))) {
            best = i;
        }
    }
    return m_fonts[best];
}

} // namespace pirrowick::app
