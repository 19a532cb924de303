/*
 * Fixes which texts count as one e-mail address, by running a table of accepted and refused cases
 * through one parameterised test. Each case goes to both StringUtils::IsValidEmail and
 * EmailAddressParser::parseMailbox, which must agree, and for accepted texts the extracted address
 * is compared too. Two separate tests cover the display name and extremely deep comments.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/EmailAddressParser.hpp"
#include "economy/StringUtils.hpp"

namespace pirrowick {
namespace {

// One row of the table. The text is a std::string, not a pointer, so that a case can contain a NUL
// character.
struct EmailCase {
    const char* name;
    std::string text;
    bool valid;
    // The default lets refused cases leave this out.
    std::string address = {}; // the address found, when valid
};

// Supplies the last part of the test's name. googletest allows only letters, digits and
// underscores there and wants no duplicates within a suite, so new rows need a name of that form.
std::string caseName(const testing::TestParamInfo<EmailCase>& info) { return info.param.name; }

class EmailRule : public testing::TestWithParam<EmailCase> {};

TEST_P(EmailRule, Decides) {
    const EmailCase& c = GetParam();
    EXPECT_EQ(StringUtils::IsValidEmail(c.text), c.valid);
    const auto parsed = EmailAddressParser::parseMailbox(c.text);
    // Stops here on a mismatch; the check below is then needed only because refused cases rightly
    // have no value.
    ASSERT_EQ(parsed.has_value(), c.valid);
    if (parsed) {
        EXPECT_EQ(parsed->address, c.address);
    }
}

INSTANTIATE_TEST_SUITE_P(Accepted, EmailRule,
    testing::Values(
        EmailCase{"Plain", "user@example.com", true, "user@example.com"},
        EmailCase{"DotsAndPlus", "first.last+tag@mail.example.co.uk", true, "first.last+tag@mail.example.co.uk"},
        EmailCase{"AllAtomSpecials", "!#$%&'*+-/=?^_`{|}~@example.com", true, "!#$%&'*+-/=?^_`{|}~@example.com"},
        EmailCase{"SingleLabelDomain", "user@localhost", true, "user@localhost"},
        EmailCase{"DisplayName", "John Doe <john@example.com>", true, "john@example.com"},
        EmailCase{"QuotedDisplayName", "\"Doe, John\" <john@example.com>", true, "john@example.com"},
        EmailCase{"DottedDisplayName", "J. R. Doe <jr@example.com>", true, "jr@example.com"},
        EmailCase{"AngleOnly", "<john@example.com>", true, "john@example.com"},
        EmailCase{"QuotedLocalPart", "\"john doe\"@example.com", true, "\"john doe\"@example.com"},
        EmailCase{"QuotedPair", "\"a\\\"b\"@example.com", true, "\"a\\\"b\"@example.com"},
        EmailCase{"DomainLiteral", "user@[127.0.0.1]", true, "user@[127.0.0.1]"},
        EmailCase{"OuterSpaces", "  user@example.com\t", true, "user@example.com"},
        EmailCase{"Comments", "(home) user@example.com (main)", true, "user@example.com"},
        EmailCase{"NestedComment", "user@example.com (a (b) c)", true, "user@example.com"},
        EmailCase{"InternationalLocalPart", "j\xC3\xBCrgen@example.de", true, "j\xC3\xBCrgen@example.de"},
        EmailCase{"InternationalDomain", "user@b\xC3\xBC" "cher.example", true, "user@b\xC3\xBC" "cher.example"}),
    caseName);

// Some rows depend on exact bytes. The NUL case passes the length 17, for 16 visible characters
// and the NUL, because a plain literal would end before it. The control character literal is split
// so that the following e is not taken as a hex digit. In the UTF-8 rows, C3 is followed by a byte
// that cannot continue it, and C0 AF is an overlong form of the slash, which is accepted when
// written normally. A folded line is refused even though mail headers permit folding.
INSTANTIATE_TEST_SUITE_P(Refused, EmailRule,
    testing::Values(
        EmailCase{"Empty", "", false},
        EmailCase{"OnlySpaces", "   ", false},
        EmailCase{"NoAt", "plainaddress", false},
        EmailCase{"NoLocalPart", "@example.com", false},
        EmailCase{"NoDomain", "user@", false},
        EmailCase{"DoubleAt", "user@@example.com", false},
        EmailCase{"TwoAts", "a@b@example.com", false},
        EmailCase{"List", "a@example.com, b@example.com", false},
        EmailCase{"Group", "Friends: a@example.com;", false},
        EmailCase{"TrailingText", "user@example.com junk", false},
        EmailCase{"SpaceInLocalPart", "john doe@example.com", false},
        EmailCase{"SpaceInDomain", "user@exa mple.com", false},
        EmailCase{"LeadingDot", ".user@example.com", false},
        EmailCase{"TrailingDotLocal", "user.@example.com", false},
        EmailCase{"DoubleDotLocal", "us..er@example.com", false},
        EmailCase{"DoubleDotDomain", "user@example..com", false},
        EmailCase{"TrailingDotDomain", "user@example.com.", false},
        EmailCase{"UnclosedAngle", "John <john@example.com", false},
        EmailCase{"TextAfterAngle", "<john@example.com> John", false},
        EmailCase{"TwoAngles", "<a@example.com> <b@example.com>", false},
        EmailCase{"SourceRoute", "<@relay.example:user@example.com>", false},
        EmailCase{"StrayQuote", "a\"b@example.com", false},
        EmailCase{"UnclosedQuote", "\"ab@example.com", false},
        EmailCase{"UnclosedComment", "user@example.com (note", false},
        EmailCase{"UnopenedComment", "user@example.com note)", false},
        EmailCase{"Comma", "us,er@example.com", false},
        EmailCase{"UnclosedLiteral", "user@[127.0.0.1", false},
        EmailCase{"LineBreak", "user@example.com\r\nBcc: x@example.com", false},
        EmailCase{"FoldedLine", "John\r\n Doe <john@example.com>", false},
        EmailCase{"ControlCharacter", std::string("us\x01" "er@example.com"), false},
        EmailCase{"NulCharacter", std::string("user@example.com\0", 17), false},
        EmailCase{"InvalidUtf8", "us\xC3(er@example.com", false},
        EmailCase{"OverlongUtf8", "us\xC0\xAF" "er@example.com", false}),
    caseName);

TEST(EmailAddressParser, KeepsTheDisplayName) {
    const auto parsed = EmailAddressParser::parseMailbox("  \"Doe, John\" <john@example.com>");
    ASSERT_TRUE(parsed.has_value());
    // The outer spaces are trimmed, but the quotes around the name are kept as written.
    EXPECT_EQ(parsed->displayName, "\"Doe, John\"");
    EXPECT_TRUE(EmailAddressParser::parseMailbox("john@example.com")->displayName.empty());
}

TEST(EmailAddressParser, DeepCommentNestingIsRefusedWithoutRecursion) {
    // A parser using one stack frame per level could overflow at this depth. The same 100,000
    // levels must be refused when left open and accepted when closed, so depth alone is no reason
    // to refuse.
    const std::string open(100000, '(');
    EXPECT_FALSE(EmailAddressParser::parseMailbox("user@example.com " + open).has_value());
    EXPECT_TRUE(EmailAddressParser::parseMailbox("user@example.com " + open + std::string(100000, ')')).has_value());
}

} // namespace
} // namespace pirrowick
