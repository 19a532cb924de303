/*
 * Makes, reads and prints 16-byte identifiers. Text becomes bytes two hexadecimal digits at a
 * time, and printing walks the bytes in the same order, so a parsed text comes back as the same
 * digits in lower case with hyphens. Parsing reports failure as an empty result, and the throwing
 * form is a thin wrapper around it.
 */
#include "platform/types/Guid.hpp"

#include <stdexcept>

#include <sys/random.h>

namespace pirrowick::engine {
namespace {

// Gives -1 for a character that is not a hexadecimal digit, so the caller must test the sign
// before using the result.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

Guid Guid::newGuid() {
    std::array<std::uint8_t, 16> bytes{};
    size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may return fewer bytes than asked for, so each round requests only the part
        // still unfilled.
        const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n <= 0) {
            throw std::runtime_error("no system entropy for a new GUID");
        }
        filled += static_cast<size_t>(n);
    }
    // Replaces only the upper four bits: a random 0xA7 becomes 0x47.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::tryParse(std::string_view text) {
    // Only the 36-character form is unwrapped; 32 digits in braces make 34 characters and fail the
    // length check below.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    size_t nibble = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int v = hexValue(text[i]);
        if (v < 0) {
            return std::nullopt;
        }
        // ORs into a byte that starts at zero: "3f" gives 0x30 first, then 0x3F.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? v << 4 : v));
        ++nibble;
    }
    return Guid(bytes);
}

Guid Guid::parse(std::string_view text) {
    if (auto g = tryParse(text)) {
        return *g;
    }
    throw std::invalid_argument("not a GUID: \"" + std::string(text.substr(0, 64)) + "\"");
}

std::string Guid::toString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out.push_back('-');
        }
        out.push_back(kDigits[m_bytes[i] >> 4]);
        out.push_back(kDigits[m_bytes[i] & 0x0F]);
    }
    return out;
}

bool Guid::isEmpty() const {
    for (std::uint8_t b : m_bytes) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

} // namespace pirrowick::engine
