/*
 * Decodes UTF-8 one sequence at a time and builds validation and repair on that single decoder. A
 * length of 0 marks a malformed sequence: validation stops there, while repair replaces one byte
 * and goes on with the next.
 */
#include "platform/types/Utf8.hpp"

namespace pirrowick::engine {

// The position must lie inside the text. On failure the output code point is left untouched.
std::size_t Utf8::decode(std::string_view text, std::size_t pos, std::uint32_t& codePoint) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
        codePoint = c;
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (pos + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char cc = static_cast<unsigned char>(text[pos + k]);
        if ((cc & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3 and ends as 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // A value that would fit a shorter form is rejected, such as C0 80 for zero.
    const bool overlong = (length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    codePoint = cp;
    return length;
}

bool Utf8::isValid(std::string_view text) {
    std::size_t pos = 0;
    std::uint32_t cp = 0;
    while (pos < text.size()) {
        const std::size_t n = decode(text, pos, cp);
        if (n == 0) {
            return false;
        }
        pos += n;
    }
    return true;
}

std::string Utf8::sanitize(std::string_view text) {
    if (isValid(text)) {
        return std::string(text);
    }
    std::string out;
    // Each replaced byte grows to three, so the spare 8 bytes cover four replacements before the
    // string may reallocate.
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    std::uint32_t cp = 0;
    while (pos < text.size()) {
        const std::size_t n = decode(text, pos, cp);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++pos;
        } else {
            out.append(text.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

} // namespace pirrowick::engine
