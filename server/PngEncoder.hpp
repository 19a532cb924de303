#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pirrowick::server {

/// Writes 8-bit RGBA images as PNG files (zlib-compressed, no filtering).
class PngEncoder final {
public:
    PngEncoder() = delete;

    /// `rgba` holds width × height pixels, 4 bytes each, row by row from the top. Throws
    /// `std::invalid_argument` when its size does not match, `std::runtime_error` if zlib fails.
    static std::string encode(int width, int height, const std::vector<std::uint8_t>& rgba);
};

} // namespace pirrowick::server
