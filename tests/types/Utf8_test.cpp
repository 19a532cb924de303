/*
 * Checks that well-formed UTF-8 passes unchanged and that broken input gets one U+FFFD for each
 * bad byte.
 */
#include <gtest/gtest.h>

#include "platform/types/Utf8.hpp"

using pirrowick::engine::Utf8;

namespace {

TEST(Utf8Test, KeepsWellFormedTextAndReplacesEveryBrokenByte) {
    // Holds one character of each encoded length, from one byte to four.
    const std::string good = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE";
    EXPECT_TRUE(Utf8::isValid(good));
    EXPECT_EQ(Utf8::sanitize(good), good);
    // Replacement goes byte by byte, not once per sequence: the three bytes of the surrogate ED A0
    // 80 yield three replacement characters.
    const std::pair<std::string, std::string> cases[] = {
        {"\xFF", "\xEF\xBF\xBD"},
        {"a\xC3", "a\xEF\xBF\xBD"},                                   // cut sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                     // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},     // surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // past U+10FFFF
        {"x\x80y", "x\xEF\xBF\xBDy"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_FALSE(Utf8::isValid(in));
        EXPECT_EQ(Utf8::sanitize(in), out);
    }
}

} // namespace
