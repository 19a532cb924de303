/*
 * Checks Base64 in both directions and that decoding is strict.
 */
#include <gtest/gtest.h>

#include "platform/types/Base64.hpp"

using pirrowick::engine::Base64;

namespace {

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    // The last two entries bring in '/' and '+'. Plain texts are C strings, so none can contain a
    // zero byte.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}, {"\xfb\xef", "++8="}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::encode(std::string_view(plain)), encoded);
        const auto decoded = Base64::decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64Test, RejectsTextAnEncoderWouldNotWrite) {
    // "Zh==" and "Zm9=" have valid length and padding but nonzero leftover bits; '-' and '_'
    // belong to the URL alphabet.
    for (const char* bad : {"Zmg==g==", "Zm9", "Zm9v\n", "Zm 9v", "Zm9=v", "Z===", "====", "Zg=", "Zh==", "Zm9=",
                            "Zm-v", "Zm_v", "Zm9vYmFy=", "\xc3\xa9\xc3\xa9"}) {
        EXPECT_FALSE(Base64::decode(bad)) << bad;
    }
}

} // namespace
