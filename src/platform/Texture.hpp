#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pirrowick::engine {

/// A decoded picture: RGBA pixels, 8 bits per channel, rows from the top.
class Texture final {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_rgba; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgba;
};

} // namespace pirrowick::engine
