#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pirrowick::engine {

/// Standard Base64 (RFC 4648: "+" and "/", "=" padding, no line breaks).
class Base64 final {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    static std::string encode(std::string_view bytes);
    /// Strict decoding: the text must be a whole number of 4-character groups of the alphabet, with
    /// "=" only as the one or two last characters and the unused bits of the last group zero, as an
    /// encoder writes it. Gives nothing for any other text (including whitespace).
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

} // namespace pirrowick::engine
