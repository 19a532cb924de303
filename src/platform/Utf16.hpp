#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pirrowick::engine {

/// Text lengths as the game counts them: in 16-bit code units of the UTF-16 form (a character
/// outside the basic plane counts two). Texts are held as UTF-8; a malformed byte counts as one
/// unit of its own.
class Utf16 final {
public:
    static std::size_t length(std::string_view utf8);
    /// The longest prefix of whole characters whose length is at most `maxUnits`.
    static std::string truncate(std::string_view utf8, std::size_t maxUnits);
    /// Number of characters (code points).
    static std::size_t characterCount(std::string_view utf8);
    /// Splits off the first character (its UTF-8 bytes); empty for empty input.
    static std::string_view firstCharacter(std::string_view utf8);
};

} // namespace pirrowick::engine
