/*
 * Runs the envelope command-line tool as a child process and checks its output, error text and
 * exit code against an independent Python peer and the StringCipher library. The fixture writes
 * one pass phrase file that both programs read, so text enciphered by one must decipher in the
 * other. Success cases feed the output of one program to the other's standard input. Failure cases
 * expect code 1 for bad input and code 2 for a wrong command line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "BackendTestPaths.hpp"
#include "TempDirectory.hpp"
#include "TestPassPhrase.hpp"
#include "backend/StringCipher.hpp"
#include "platform/types/JsonValue.hpp"
#include "support/Subprocess.hpp"

using pirrowick::StringCipher;
using pirrowick::engine::JsonValue;
using pirrowick::testing::kTestPassPhrase;
using pirrowick::testing::ProcessResult;
using pirrowick::testing::runProcess;

namespace {

// Enciphered by the independent implementation with another pass phrase (fixed salt and IV).
constexpr const char* kOtherPhraseCipherText =
    "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CBgoMwUxS8SL38D6rEGBORaT1OQJGgMGcF/vSgc5OXyW7ZlNaX4sp9Hdbzh0g3s+UAH+M=";

class EnvelopeToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_passFile = m_dir.path() / "pass.txt";
        // The phrase ends with a newline here, which both programs must leave out of the key. The
        // temporary stream closes at the end of the statement, so the file is complete before a
        // child opens it.
        std::ofstream(m_passFile) << kTestPassPhrase << "\n";
    }

    ProcessResult tool(const std::string& command, const std::string& input) {
        return runProcess({pirrowick::testing::kEnvelopeTool, command, "--passphrase-file", m_passFile.string()}, input);
    }
    ProcessResult peer(const std::string& command, const std::string& input) {
        return runProcess({pirrowick::testing::kPython3, pirrowick::testing::kCipherPeer, command, m_passFile.string()},
                          input);
    }
    // Requires the first newline to be the last character of the error text, which means exactly
    // one line. Standard output must stay empty, and the pass phrase must not show up in the
    // message.
    static void expectOneLineFailure(const ProcessResult& r) {
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.find(kTestPassPhrase), std::string::npos);
    }

    pirrowick::testing::TempDirectory m_dir;
    std::filesystem::path m_passFile;
};

// Holds a two-byte and a four-byte UTF-8 character, so a change of encoding on either side would
// break the comparison.
const std::string kRecord = "{\"email\":\"zo\xC3\xAB@example.org\",\"code\":\"123456\",\"note\":\"\xF0\x9F\x8E\xAE\"}";

TEST_F(EnvelopeToolTest, EncryptAndDecryptInteroperateWithThePeer) {
    const ProcessResult enc = tool("encrypt", kRecord);
    ASSERT_EQ(enc.exitCode, 0) << enc.err;
    ASSERT_EQ(enc.out.back(), '\n');
    const ProcessResult back = peer("decrypt", enc.out);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.out, kRecord);

    const ProcessResult theirs = peer("encrypt", kRecord);
    ASSERT_EQ(theirs.exitCode, 0) << theirs.err;
    // The added newline stands for text piped from a file or shell; the tool must drop it,
    // although StringCipher::Decrypt itself rejects one.
    const ProcessResult dec = tool("decrypt", theirs.out + "\n");
    ASSERT_EQ(dec.exitCode, 0) << dec.err;
    EXPECT_EQ(dec.out, kRecord);
}

TEST_F(EnvelopeToolTest, WrapAndUnwrapTheEnvelope) {
    // The spaces and newline around the record must not be enciphered, since the peer later has to
    // get back exactly kRecord.
    const ProcessResult wrapped = tool("wrap", "  " + kRecord + "\n");
    ASSERT_EQ(wrapped.exitCode, 0) << wrapped.err;
    const JsonValue envelope = JsonValue::parse(wrapped.out);
    ASSERT_TRUE(envelope.isObject());
    ASSERT_EQ(envelope.members().size(), 1u);
    EXPECT_EQ(envelope.members()[0].key, "data");
    EXPECT_EQ(peer("decrypt", envelope.members()[0].value.asString()).out, kRecord);

    const ProcessResult theirs = peer("encrypt", kRecord);
    // The peer's text goes into the JSON string as it is, which works only because the peer prints
    // no newline after it.
    const ProcessResult unwrapped = tool("unwrap", "{\"data\":\"" + theirs.out + "\"}\n");
    ASSERT_EQ(unwrapped.exitCode, 0) << unwrapped.err;
    EXPECT_EQ(unwrapped.out, kRecord);
    // The library's own envelope goes through the tool unchanged.
    EXPECT_EQ(tool("unwrap", wrapped.out).out, kRecord);
}

TEST_F(EnvelopeToolTest, ASecretsFileServesAsPassPhraseFile) {
    const auto secrets = m_dir.path() / "secrets.json";
    std::ofstream(secrets) << "{\"cipherPassPhrase\":\"" << kTestPassPhrase << "\",\"walletAppSecret\":\"w\"}\n";
    const auto r = runProcess({pirrowick::testing::kEnvelopeTool, "encrypt", "--passphrase-file", secrets.string()}, "hi");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Cuts off the tool's final newline before the library call.
    EXPECT_EQ(StringCipher::Decrypt(r.out.substr(0, r.out.size() - 1), kTestPassPhrase), "hi");
}

TEST_F(EnvelopeToolTest, TextsThatDoNotDecipherFailWithOneLine) {
    // A fixed text keeps this case repeatable: a freshly enciphered one would unpad under the
    // wrong key about once in 256 runs.
    expectOneLineFailure(tool("decrypt", kOtherPhraseCipherText));
    expectOneLineFailure(tool("decrypt", "not base64"));
    // Valid Base64, but it decodes to 3 bytes, far fewer than the salt and IV need.
    expectOneLineFailure(tool("decrypt", "AAAA"));
    expectOneLineFailure(tool("unwrap", std::string("{\"data\":\"") + kOtherPhraseCipherText + "\"}"));
    expectOneLineFailure(tool("unwrap", "<html>nope</html>"));
    expectOneLineFailure(tool("unwrap", "{\"data\":null}"));
    expectOneLineFailure(tool("wrap", "{\"email\":"));
    const ProcessResult missing =
        runProcess({pirrowick::testing::kEnvelopeTool, "decrypt", "--passphrase-file", "/nonexistent/pass"}, "x");
    EXPECT_EQ(missing.exitCode, 1);
    // An unknown command and a missing command are both usage errors, told apart from failures at
    // work by code 2.
    EXPECT_EQ(runProcess({pirrowick::testing::kEnvelopeTool, "shred", "--passphrase-file", "x"}).exitCode, 2);
    EXPECT_EQ(runProcess({pirrowick::testing::kEnvelopeTool}).exitCode, 2);
}

} // namespace
