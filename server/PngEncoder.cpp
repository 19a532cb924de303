/*
 * Builds a PNG file in memory as one string. encode() puts a filter byte before each pixel row,
 * compresses all rows in one zlib stream, and wraps header, data and end marker with chunk(),
 * which adds length and checksum through put32(). The order IHDR, IDAT, IEND is required by the
 * format.
 */
#include "server/PngEncoder.hpp"

#include <stdexcept>
#include <zlib.h>

namespace pirrowick::server {
namespace {

// Most significant byte first, as PNG requires: 128 becomes 00 00 00 80.
void put32(std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 24) & 0xFF);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// The length counts the data alone, while the CRC covers type and data together. `type` must have
// at least four characters, of which four are used.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(
                   crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

std::string PngEncoder::encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("PNG: the pixels do not match the size");
    }
    std::string raw;
    // One extra byte per row for the filter type: a 128 × 128 image takes 128 * (1 + 512) = 65664
    // bytes.
    raw.reserve(rgba.size() + static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // filter: none
        raw.append(reinterpret_cast<const char*>(rgba.data()) + static_cast<std::size_t>(y) * width * 4,
                   static_cast<std::size_t>(width) * 4);
    }
    // packedSize goes in as the buffer's capacity, the worst case for this input, and comes back
    // as the length really used, hence the resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("PNG: compression failed");
    }
    packed.resize(packedSize);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(8); // bit depth
    header += static_cast<char>(6); // colour type: RGBA
    header += '\0';                 // compression
    header += '\0';                 // filter
    header += '\0';                 // no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

} // namespace pirrowick::server
