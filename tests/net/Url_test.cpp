/*
 * Checks that query values are percent-escaped byte by byte, and that a URL loses its query or
 * fragment before it may be logged.
 */
#include <gtest/gtest.h>

#include "platform/net/Url.hpp"

using pirrowick::engine::Url;

namespace {

TEST(UrlTest, EscapesQueryValuesWhereNeeded) {
    EXPECT_EQ(Url::escapeQueryValue("qelvaro"), "qelvaro");
    EXPECT_EQ(Url::escapeQueryValue("-1"), "-1");
    EXPECT_EQ(Url::escapeQueryValue("ya29.a0-b_c~d"), "ya29.a0-b_c~d");
    EXPECT_EQ(Url::escapeQueryValue("a b&c=d+\xC3\xA9/?#%"), "a%20b%26c%3Dd%2B%C3%A9%2F%3F%23%25");
    // The explicit length keeps the leading NUL in the string; built from a plain literal it would
    // be empty.
    EXPECT_EQ(Url::escapeQueryValue(std::string("\0\n", 2)), "%00%0A");
    EXPECT_EQ(Url::escapeQueryValue(""), "");
}

TEST(UrlTest, DropsQueriesFromWhatMayBeLogged) {
    EXPECT_EQ(Url::withoutQuery("https://h/api/auth/login?provider=google&token=secret"), "https://h/api/auth/login");
    EXPECT_EQ(Url::withoutQuery("https://h/a#frag"), "https://h/a");
    EXPECT_EQ(Url::withoutQuery("https://h/a"), "https://h/a");
}

} // namespace
