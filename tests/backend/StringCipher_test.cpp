/*
 * Pins down the format and behaviour of StringCipher: Base64 over a 16-byte salt, a 16-byte IV and
 * padded 16-byte blocks. The first tests work inside the library, with size checks, round trips, a
 * fixed known answer and inputs that must raise CipherError. The interoperability fixture then
 * writes the pass phrase to a temporary file and runs a Python peer, so that each side deciphers
 * what the other enciphered. Pass phrases are handed to each call, so no test relies on an
 * installed one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "BackendTestPaths.hpp"
#include "TestPassPhrase.hpp"
#include "backend/StringCipher.hpp"
#include "platform/types/Base64.hpp"
#include "support/Subprocess.hpp"

using pirrowick::CipherError;
using pirrowick::StringCipher;
using pirrowick::testing::kTestPassPhrase;
using pirrowick::testing::runProcess;

namespace {

// Made by the independent implementation with salt 00..0f and IV 10..1f.
constexpr const char* kKnownCipherText =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh9qT00F8NkHZKGyVfZ2ZRiaO/yVMVL347lPYdsKdcFCNw==";
constexpr const char* kKnownPlainText = "{\"email\":\"zo\xC3\xAB@example.org\"}";

const std::string kOtherPassPhrase = "OtherPassPhrase123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";

TEST(StringCipherTest, LayoutSizes) {
    const std::string empty = StringCipher::Encrypt("", kTestPassPhrase);
    // Even empty text gets a full block of padding: 16 + 16 + 16 = 48 bytes, which Base64 turns
    // into 64 characters.
    EXPECT_EQ(empty.size(), 64u);
    EXPECT_EQ(pirrowick::engine::Base64::decode(empty)->size(), 48u);
    EXPECT_EQ(StringCipher::Decrypt(empty, kTestPassPhrase), "");

    const std::string sixteen = StringCipher::Encrypt("0123456789abcdef", kTestPassPhrase);
    // Text that fills a block exactly gains another block of padding: 32 + 32 = 64 bytes. That is
    // 21 groups of three and one byte over, hence 22 * 4 = 88 characters ending in two equals
    // signs.
    EXPECT_EQ(sixteen.size(), 88u);
    EXPECT_EQ(sixteen.substr(86), "==");
    EXPECT_EQ(StringCipher::Decrypt(sixteen, kTestPassPhrase), "0123456789abcdef");
}

TEST(StringCipherTest, EveryEncryptionIsFreshAndDecryptsBack) {
    const std::string text = "{\"Points\":200,\"SyncGUID\":\"0f8fad5b-d9cb-469f-a165-70867728950e\"}";
    const std::string a = StringCipher::Encrypt(text, kTestPassPhrase);
    const std::string b = StringCipher::Encrypt(text, kTestPassPhrase);
    EXPECT_NE(a, b);
    // 22 Base64 characters carry 132 bits, enough to cover all 128 bits of the salt.
    EXPECT_NE(a.substr(0, 22), b.substr(0, 22)); // fresh salt
    EXPECT_EQ(StringCipher::Decrypt(a, kTestPassPhrase), text);
    EXPECT_EQ(StringCipher::Decrypt(b, kTestPassPhrase), text);
    const auto e1 = StringCipher::Generate256BitsOfRandomEntropy();
    const auto e2 = StringCipher::Generate256BitsOfRandomEntropy();
    EXPECT_NE(e1, e2);
}

TEST(StringCipherTest, NonAsciiTextSurvivesByteForByte) {
    // The texts mix characters of two, three and four bytes. The list holds character pointers, so
    // each pass builds its own string.
    for (const std::string text : {"caf\xC3\xA9 cr\xC3\xA8me", "\xF0\x9F\x8E\xAE\xF0\x9F\x92\xB0",
                                   "\xE6\xBC\xA2\xE5\xAD\x97 \xD0\xBA\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0"}) {
        EXPECT_EQ(StringCipher::Decrypt(StringCipher::Encrypt(text, kTestPassPhrase), kTestPassPhrase), text);
    }
}

TEST(StringCipherTest, DecryptsAKnownAnswer) {
    EXPECT_EQ(StringCipher::Decrypt(kKnownCipherText, kTestPassPhrase), kKnownPlainText);
    // With salt, IV and text all fixed, the outcome under the wrong phrase is the same on every
    // run.
    EXPECT_THROW(StringCipher::Decrypt(kKnownCipherText, kOtherPassPhrase), CipherError);
}

TEST(StringCipherTest, AWrongPassPhraseAlmostAlwaysFails) {
    // About 1 in 256 wrong keys still unpads; over many texts nearly all must fail.
    int failures = 0;
    for (int i = 0; i < 64; ++i) {
        const std::string c = StringCipher::Encrypt("{\"n\":" + std::to_string(i) + "}", kTestPassPhrase);
        try {
            const std::string garbage = StringCipher::Decrypt(c, kOtherPassPhrase);
            // A wrong key that happens to unpad gives no exception, but it must still not yield
            // the original text.
            EXPECT_NE(garbage, "{\"n\":" + std::to_string(i) + "}");
        } catch (const CipherError&) {
            ++failures;
        }
    }
    // About 63.75 of the 64 attempts should fail; the bound leaves room for six chance unpaddings,
    // so the random salts do not make the test flaky.
    EXPECT_GE(failures, 58);
}

TEST(StringCipherTest, RejectsInputThatCannotBeDeciphered) {
    const std::string valid = StringCipher::Encrypt("hello", kTestPassPhrase);
    // 47 bytes is one less than the smallest possible text, and 53 bytes leaves 21 after salt and
    // IV, which is not a whole number of blocks.
    const std::string b48 = pirrowick::engine::Base64::encode(std::string(47, 'x'));
    const std::string b53 = pirrowick::engine::Base64::encode(std::string(53, 'x'));
    // Dropping four characters from the valid text leaves 45 bytes, again too few. The last entry
    // has padding in the middle, which a lenient Base64 decoder might let through.
    for (const std::string& bad : {std::string(), std::string("null"), std::string("not base64!"), valid + "\n",
                                   valid.substr(0, valid.size() - 4), b48, b53, std::string("Zmg==g==")}) {
        EXPECT_THROW(StringCipher::Decrypt(bad, kTestPassPhrase), CipherError) << bad;
    }
    EXPECT_THROW(StringCipher::Encrypt("x", ""), CipherError);
    EXPECT_THROW(StringCipher::Decrypt(valid, ""), CipherError);
}

TEST(StringCipherTest, InvalidUtf8IsDecodedAsReplacementCharacters) {
    // The literal is split because the b would otherwise be read as another digit of the hex
    // escape. The lone 0xFF byte comes back as the three bytes of U+FFFD.
    const std::string c = StringCipher::Encrypt("a\xFF" "b", kTestPassPhrase);
    EXPECT_EQ(StringCipher::Decrypt(c, kTestPassPhrase), "a\xEF\xBF\xBD" "b");
}

// Interoperability with an independent implementation (Python's `cryptography`), both directions.
class StringCipherInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkstemp writes the final name into this array, so it cannot be a pointer to a literal.
        char path[] = "/tmp/pirrowick-pass-XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        // 60 is the length of the whole phrase, written without a newline or terminator; it must
        // change together with kTestPassPhrase.
        ASSERT_EQ(write(fd, kTestPassPhrase, 60), 60);
        close(fd);
        m_passFile = path;
    }
    void TearDown() override { std::remove(m_passFile.c_str()); }

    // Uses EXPECT because googletest's ASSERT macros return without a value and so do not compile
    // in a function that returns a string. After a failure the caller still gets whatever was
    // printed.
    std::string peer(const char* command, const std::string& input, int expectedExit = 0) {
        const auto r = runProcess({pirrowick::testing::kPython3, pirrowick::testing::kCipherPeer, command, m_passFile},
                                  input);
        EXPECT_EQ(r.exitCode, expectedExit) << r.err;
        return r.out;
    }

    std::string m_passFile;
};

// The lengths 15, 16 and 17 lie on both sides of a block boundary, 0 and 1 are the smallest, and
// the last text runs to 1002 bytes over many blocks.
const std::string kInteropTexts[] = {
    "",
    "x",
    "0123456789abcde",
    "0123456789abcdef",
    "0123456789abcdefg",
    "{\"email\":\"ana@example.org\",\"password\":\"cGFzc3dvcmQ=\",\"notificationToken\":null,\"gameId\":\"qelvaro\"}",
    "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x8E\xAE \xE6\xBC\xA2\xE5\xAD\x97",
    std::string(1000, 'y') + "\xC3\xA9",
};

TEST_F(StringCipherInteropTest, ThePeerDecryptsOurTexts) {
    for (const std::string& text : kInteropTexts) {
        EXPECT_EQ(peer("decrypt", StringCipher::Encrypt(text, kTestPassPhrase)), text);
    }
}

TEST_F(StringCipherInteropTest, WeDecryptThePeersTexts) {
    for (const std::string& text : kInteropTexts) {
        const std::string c = peer("encrypt", text);
        // The peer's output is used untrimmed; a trailing newline would make Decrypt throw.
        EXPECT_EQ(StringCipher::Decrypt(c, kTestPassPhrase), text);
    }
}

} // namespace
