/*
 * Loads and saves RGBA pictures through stb_image and reads single pixels, with file failures
 * logged and reported through the return value.
 */
#include "PngImage.hpp"

#include <cassert>
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/Log.hpp"

namespace pirrowick::app {

using engine::Log;

PngImage::Pixel PngImage::at(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height && "pixel outside the picture");
    // Four bytes per pixel, row after row: (2, 1) in a picture 10 wide is pixel 12, byte 48.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool PngImage::save(const std::string& path) const {
    // stb reads width × height × 4 bytes straight from the buffer, so a size mismatch must stop
    // here.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::error("snapshot: nothing to write to " + path);
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::error("snapshot: cannot write " + path);
        return false;
    }
    return true;
}

std::optional<PngImage> PngImage::load(const std::string& path) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 forces RGBA whatever the file holds, so the copy below can ignore channels.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        Log::error("snapshot: cannot read " + path + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    PngImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

} // namespace pirrowick::app
