/*
 * Counts and cuts UTF-8 text by UTF-16 units or by characters. The public methods share `measure`,
 * which sizes one character at a given index, and they step through the text by the byte count it
 * returns.
 */
#include "platform/Utf16.hpp"

namespace pirrowick::engine {
namespace {

/// Byte length of the character starting at `s[i]` and its UTF-16 length (1 or 2).
void measure(std::string_view s, std::size_t i, std::size_t& bytes, std::size_t& units) {
    // The lead byte proposes a length: C3 A9 is two bytes and one unit, F0 9F 98 80 four bytes and
    // two units. Stray continuation bytes and C0 or C1 stay at one byte.
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
    } else if (c >= 0xE0) {
        n = 3;
    } else if (c >= 0xC2 && c < 0xE0) {
        n = 2;
    }
    if (n > 1) {
        // A sequence cut short by the end of the text, or broken by a byte not of the form
        // 10xxxxxx, shrinks to one byte, so callers never step past the end.
        if (i + n > s.size()) {
            n = 1;
        } else {
            for (std::size_t k = 1; k < n; ++k) {
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                    n = 1;
                    break;
                }
            }
        }
    }
    bytes = n;
    units = n == 4 ? 2 : 1;
}

} // namespace

std::size_t Utf16::length(std::string_view utf8) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t bytes = 0;
        std::size_t units = 0;
        measure(utf8, i, bytes, units);
        total += units;
        i += bytes;
    }
    return total;
}

std::string Utf16::truncate(std::string_view utf8, std::size_t maxUnits) {
    std::size_t total = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t bytes = 0;
        std::size_t units = 0;
        measure(utf8, i, bytes, units);
        // Stops before a character that would not fit whole: with a limit of 2, "a" followed by a
        // two-unit character gives 1 + 2 = 3, so only "a" is kept.
        if (total + units > maxUnits) {
            break;
        }
        total += units;
        i += bytes;
    }
    return std::string(utf8.substr(0, i));
}

std::size_t Utf16::characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t bytes = 0;
        std::size_t units = 0;
        measure(utf8, i, bytes, units);
        ++count;
        i += bytes;
    }
    return count;
}

std::string_view Utf16::firstCharacter(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    std::size_t bytes = 0;
    std::size_t units = 0;
    measure(utf8, 0, bytes, units);
    return utf8.substr(0, bytes);
}

} // namespace pirrowick::engine
