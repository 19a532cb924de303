#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pirrowick::engine {

/// UTF-8 checks, as a decoder that replaces what it cannot read (the way the back-end's text decoder
/// turns bytes into a string).
class Utf8 final {
public:
    /// Reads the code point that starts at `pos`: its length in bytes (1 to 4) with `codePoint` set,
    /// or 0 when the bytes there are not a well-formed sequence (overlong forms, surrogates and values
    /// past U+10FFFF included).
    static std::size_t decode(std::string_view text, std::size_t pos, std::uint32_t& codePoint);
    static bool isValid(std::string_view text);
    /// The text with every byte that does not start a well-formed sequence replaced by U+FFFD.
    static std::string sanitize(std::string_view text);
};

} // namespace pirrowick::engine
