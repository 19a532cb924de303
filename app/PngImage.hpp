#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pirrowick::app {

/// An RGBA picture, 8 bits per channel, rows top to bottom: what a snapshot captures.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; ///< width × height × 4 bytes

    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    /// The pixel at (x, y); x and y must lie inside the picture.
    Pixel at(int x, int y) const;

    /// Writes the picture as a PNG file. False (with the reason logged) when the file cannot be written.
    bool save(const std::string& path) const;
    /// Reads a PNG file; none (with the reason logged) when it is missing or not a picture.
    static std::optional<PngImage> load(const std::string& path);
};

} // namespace pirrowick::app
