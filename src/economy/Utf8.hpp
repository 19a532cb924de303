#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pirrowick::utf8 {

/// Returned by `decode` for a malformed sequence.
inline constexpr char32_t kInvalid = 0xFFFFFFFF;

/// Decodes the UTF-8 character at `pos` and moves `pos` past it. A malformed sequence (bad lead or
/// continuation byte, truncation, overlong form, surrogate, beyond U+10FFFF) gives `kInvalid` and
/// moves `pos` past its first byte only. `pos` must be before the end of `text`.
inline char32_t decode(std::string_view text, std::size_t& pos) {
    const auto b0 = static_cast<std::uint8_t>(text[pos]);
    const std::size_t start = pos++;
    if (b0 < 0x80) {
        return b0;
    }
    std::size_t extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return kInvalid;
    }
    if (text.size() - start <= extra) {
        return kInvalid;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<std::uint8_t>(text[start + k]);
        if ((b & 0xC0) != 0x80) {
            return kInvalid;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return kInvalid;
    }
    pos = start + extra + 1;
    return c;
}

} // namespace pirrowick::utf8
