/*
 * Tables of accepted and rejected text for the username, wallet, password and verification code
 * rules, followed by direct checks of the length count. Each rule has its own parameterized suite
 * that feeds one RuleCase at a time to the StringUtils function and compares the verdict. The rows
 * sit on both sides of each limit, and rows that test the characters keep a permitted length, so a
 * failure points at one cause.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/StringUtils.hpp"

namespace pirrowick {
namespace {

// One row of a table; the name becomes part of the test's name, the text is the input and valid is
// the expected verdict.
struct RuleCase {
    const char* name;
    std::string text;
    bool valid;
};

// Googletest accepts only letters, digits and underscores in these names and requires them to be
// unique within a suite, so a new row needs a name of that kind.
std::string caseName(const testing::TestParamInfo<RuleCase>& info) { return info.param.name; }

// Exactly 40 hex digits in both cases, so the wallet rows can derive 39 digits with substr(1) and
// 41 by adding one.
const std::string kHex40 = "0123456789abcdefABCDEF0123456789abcdef01";

// Accepts 6 to 12 characters made of ASCII letters, digits, dot, hyphen and underscore. The rows
// with a space, an at sign, a line break or a non-ASCII letter all have a permitted length, so
// they fail for their characters alone.
class UsernameRule : public testing::TestWithParam<RuleCase> {};
TEST_P(UsernameRule, Decides) { EXPECT_EQ(StringUtils::IsValidUsername(GetParam().text), GetParam().valid); }
INSTANTIATE_TEST_SUITE_P(Cases, UsernameRule,
    testing::Values(RuleCase{"Empty", "", false},
                    RuleCase{"Five", "abcde", false},
                    RuleCase{"Six", "abc_de", true},
                    RuleCase{"Twelve", "Ab.9-_xyZ012", true},
                    RuleCase{"Thirteen", "abcdefghijklm", false},
                    RuleCase{"Space", "abc def", false},
                    RuleCase{"At", "@abcdef", false},
                    RuleCase{"TrailingLineBreak", "abcdef\n", false},
                    RuleCase{"NonAsciiLetter", "j\xC3\xBCrgen1", false}),
    caseName);

// Needs 0x or 0X followed by exactly 40 hex digits. "NoPrefix" has the right total of 42
// characters, and "NotHex" swaps one digit for a g at the same length, which isolates the prefix
// check and the digit check.
class WalletRule : public testing::TestWithParam<RuleCase> {};
TEST_P(WalletRule, Decides) { EXPECT_EQ(StringUtils::IsValidERC20Wallet(GetParam().text), GetParam().valid); }
INSTANTIATE_TEST_SUITE_P(Cases, WalletRule,
    testing::Values(RuleCase{"Empty", "", false},
                    RuleCase{"LowerPrefix", "0x" + kHex40, true},
                    RuleCase{"UpperPrefix", "0X" + kHex40, true},
                    RuleCase{"ThirtyNine", "0x" + kHex40.substr(1), false},
                    RuleCase{"FortyOne", "0x" + kHex40 + "a", false},
                    RuleCase{"NoPrefix", "00" + kHex40, false},
                    RuleCase{"NotHex", "0x" + kHex40.substr(1) + "g", false},
                    RuleCase{"TrailingLineBreak", "0x" + kHex40 + "\n", false}),
    caseName);

// The minimum is ten UTF-16 code units, with no demand on the kind of character: ten spaces pass.
class PasswordRule : public testing::TestWithParam<RuleCase> {};
TEST_P(PasswordRule, Decides) { EXPECT_EQ(StringUtils::isValidPassword(GetParam().text), GetParam().valid); }
INSTANTIATE_TEST_SUITE_P(Cases, PasswordRule,
    testing::Values(RuleCase{"Empty", "", false},
                    RuleCase{"Nine", "123456789", false},
                    RuleCase{"Ten", "12345 789!", true},
                    RuleCase{"TenSpaces", "          ", true},
                    // five accented letters are ten bytes but five code units
                    RuleCase{"FiveTwoByteLetters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false},
                    // five emoji are ten code units
                    RuleCase{"FiveEmoji", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                                          "\xF0\x9F\x98\x80", true}),
    caseName);

// Exactly six digits. The rows with a letter or a space are six characters long as well, so length
// alone cannot decide.
class VerificationCodeRule : public testing::TestWithParam<RuleCase> {};
TEST_P(VerificationCodeRule, Decides) {
    EXPECT_EQ(StringUtils::IsValidVerificationCode(GetParam().text), GetParam().valid);
}
INSTANTIATE_TEST_SUITE_P(Cases, VerificationCodeRule,
    testing::Values(RuleCase{"Empty", "", false},
                    RuleCase{"Six", "012345", true},
                    RuleCase{"Five", "01234", false},
                    RuleCase{"Seven", "0123456", false},
                    RuleCase{"Letter", "01234a", false},
                    RuleCase{"Space", "01234 ", false}),
    caseName);

// Takes UTF-8 bytes and counts the units the text would have in UTF-16: the euro sign is three
// bytes but one unit, an emoji four bytes and two units. In the last row 0xFF cannot start a
// character and 0xC3 lacks its second byte, so both count singly.
TEST(StringUtilsTextLength, CountsSixteenBitUnits) {
    EXPECT_EQ(StringUtils::textLength(""), 0u);
    EXPECT_EQ(StringUtils::textLength("abc"), 3u);
    EXPECT_EQ(StringUtils::textLength("\xC3\xA9"), 1u);           // é
    EXPECT_EQ(StringUtils::textLength("\xE2\x82\xAC"), 1u);       // €
    EXPECT_EQ(StringUtils::textLength("\xF0\x9F\x98\x80"), 2u);   // an emoji is a surrogate pair
    EXPECT_EQ(StringUtils::textLength("\xFF\xC3"), 2u);           // invalid bytes count one each
}

} // namespace
} // namespace pirrowick
