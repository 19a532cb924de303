/*
 * Builds a texture from pixel data handed over by the caller, once the data is known to fill the
 * given size exactly.
 */
#include "platform/Texture.hpp"

#include <stdexcept>

namespace pirrowick::engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_rgba(std::move(rgba)) {
    // Four bytes per pixel, so 2 by 3 needs 24. Negative sizes are tested first because the cast
    // to an unsigned type would make them huge.
    if (width < 0 || height < 0 ||
        m_rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        throw std::invalid_argument("Texture: the pixel data does not match the size");
    }
}

} // namespace pirrowick::engine
