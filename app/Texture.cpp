/*
 * Converts pictures between straight and premultiplied alpha, noting on the way in whether every
 * pixel is opaque.
 */
#include "Texture.hpp"

namespace pirrowick::app {

Texture Texture::fromStraight(int width, int height, const std::vector<std::uint32_t>& straightArgb) {
    Texture t;
    t.width = width;
    t.height = height;
    t.premultiplied.resize(straightArgb.size());
    t.opaque = true;
    for (std::size_t i = 0; i < straightArgb.size(); ++i) {
        const std::uint32_t p = straightArgb[i];
        const std::uint32_t a = p >> 24;
        if (a != 255) {
            t.opaque = false;
        }
        // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 100.
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        t.premultiplied[i] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
    }
    return t;
}

std::vector<std::uint32_t> Texture::straight() const {
    std::vector<std::uint32_t> out(premultiplied.size());
    for (std::size_t i = 0; i < premultiplied.size(); ++i) {
        const std::uint32_t p = premultiplied[i];
        const std::uint32_t a = p >> 24;
        // A transparent pixel has lost its colour, and dividing by its alpha is impossible.
        if (a == 0) {
            out[i] = 0;
            continue;
        }
        // Rounding makes the way back approximate: 100 at alpha 128 returns as 199, not 200. The
        // cap keeps a channel larger than its alpha within eight bits.
        auto div = [a](std::uint32_t c) {
            const std::uint32_t v = (c * 255 + a / 2) / a;
            return v > 255 ? 255u : v;
        };
        out[i] = (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
    }
    return out;
}

} // namespace pirrowick::app
