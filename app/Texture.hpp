#pragma once

#include <cstdint>
#include <vector>

struct SDL_Texture;

namespace pirrowick::app {

/// A picture the renderers draw with, kept both in memory (for the software rasteriser) and,
/// when a hardware renderer is in use, as an SDL texture.
///
/// Dear ImGui draw commands carry a `Texture*` as their texture id. Pixels are premultiplied
/// 0xAARRGGBB words, rows top to bottom.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> premultiplied;
    bool opaque = false;          ///< every pixel has full alpha (drawn without blending)
    SDL_Texture* gpu = nullptr;   ///< the same picture on the hardware renderer, or null

    /// Builds from straight-alpha 0xAARRGGBB words.
    static Texture fromStraight(int width, int height, const std::vector<std::uint32_t>& straightArgb);
    /// The straight-alpha words again (for uploading to SDL, which blends straight alpha).
    std::vector<std::uint32_t> straight() const;
};

} // namespace pirrowick::app
