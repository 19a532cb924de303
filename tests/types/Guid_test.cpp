/*
 * Checks that new Guids are random version 4 values, that the accepted spellings all print in one
 * lower-case form, and that malformed texts are refused.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/types/Guid.hpp"

using pirrowick::engine::Guid;

namespace {

TEST(GuidTest, NewGuidsAreRandomVersion4InLowerCase) {
    // The fixed 4 is the version digit, and [89ab] holds the two variant bits 10 in front of two
    // random bits.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string text = Guid::newGuid().toString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    // A set drops duplicates, so 200 entries prove that no value came twice.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(GuidTest, ParsesTheUsualFormsAndWritesLowerCase) {
    const std::string canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";
    for (const char* form : {"0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E",
                             "{0f8fad5b-d9cb-469f-a165-70867728950e}", "(0f8fad5b-d9cb-469f-a165-70867728950e)",
                             "0f8fad5bd9cb469fa16570867728950e"}) {
        const auto g = Guid::tryParse(form);
        // The assertion stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(g) << form;
        EXPECT_EQ(g->toString(), canonical);
    }
    EXPECT_TRUE(Guid().isEmpty());
    EXPECT_EQ(Guid().toString(), "00000000-0000-0000-0000-000000000000");
}

TEST(GuidTest, RejectsMalformedTexts) {
    // Length alone is not enough: the fourth text has 36 characters, but its hyphens are in the
    // wrong places, and the sixth closes a brace with a parenthesis.
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950e0",
                            "0f8fad5bd9cb-469f-a165-70867728950e-", "0f8fad5b-d9cb-469f-a165-70867728950g",
                            "{0f8fad5b-d9cb-469f-a165-70867728950e)", " 0f8fad5b-d9cb-469f-a165-70867728950e"}) {
        EXPECT_FALSE(Guid::tryParse(bad)) << bad;
    }
    EXPECT_THROW(Guid::parse("nope"), std::invalid_argument);
}

} // namespace
