// Utf8: the checks and the replacement of broken bytes that every deciphered text goes through,
// and the length in 16-bit units that the input rules count.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "economy/StringUtils.hpp"
#include "platform/types/Utf8.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::StringUtils;
using pirrowick::engine::Utf8;
using pirrowick::fuzz::require;

// Walks the bytes with decode and holds isValid, sanitize and textLength to that walk, so a
// disagreement between the four functions ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool valid = Utf8::isValid(text);
    const std::string clean = Utf8::sanitize(text);
    require(Utf8::isValid(clean), "a sanitized text is valid");
    // Comparing the two flags tests both directions: a valid text must come back unchanged and an
    // invalid one must differ.
    require(valid == (clean == text), "sanitize changes exactly the invalid texts");
    require(Utf8::sanitize(clean) == clean, "sanitize is idempotent");

    std::size_t units = 0;
    std::size_t replaced = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = Utf8::decode(text, pos, cp);
        require(n <= 4 && pos + n <= text.size(), "a decoded sequence lies inside the text");
        // A length of 0 marks a broken byte. It counts as one unit, for its replacement character,
        // and the step of one byte keeps the loop from standing still.
        if (n == 0) {
            ++units;
            ++replaced;
            ++pos;
            continue;
        }
        require(cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF), "a decoded code point is a scalar value");
        // Code points from 0x10000 up take a surrogate pair in UTF-16: U+1F600 adds 2 units where
        // U+00E9 adds 1.
        units += cp >= 0x10000 ? 2 : 1;
        pos += n;
    }
    require(StringUtils::textLength(text) == units, "textLength counts 16-bit units");
    require(StringUtils::textLength(clean) == units, "replacement characters count one unit each");
    require(valid == (replaced == 0), "valid exactly when nothing needs replacing");
    return 0;
}
