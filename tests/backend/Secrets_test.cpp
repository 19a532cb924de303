/*
 * Checks how the secrets file is loaded, installed and created. Secrets::load is run on files
 * written into a temporary folder, both good and malformed, and its errors and warnings are
 * searched for leaked phrase text. The shell script that makes the file is then run as a child
 * process, with its target given through an environment variable, and its result is read back
 * through the same loader. One test also changes the process-wide settings and pass phrase and
 * puts them back at its end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "BackendTestPaths.hpp"
#include "TempDirectory.hpp"
#include "backend/Secrets.hpp"
#include "backend/StringCipher.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "platform/Log.hpp"
#include "support/Subprocess.hpp"

using pirrowick::Secrets;
using pirrowick::SecretsError;
using pirrowick::engine::LogCapture;
using pirrowick::testing::runProcess;
using pirrowick::testing::TempDirectory;

namespace {

// Exactly 60 letters and digits. The bad cases below are cut from it, so its length and alphabet
// matter.
const std::string kPhrase = "Secr3tPassPhrase0123456789abcdefghijklmnopqrstuvwxyzABCDEFGH";

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    // Mode 0600 keeps the loader's warning about readable files out of tests that are not about
    // it, whatever the umask is.
    chmod(p.c_str(), 0600);
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SecretsTest, LoadsAndInstallsThePassPhrase) {
    TempDirectory dir;
    const auto file = dir.path() / "secrets.json";
    writeFile(file, R"({"cipherPassPhrase":")" + kPhrase + R"(","walletAppSecret":"w4ll3t"})");
    const Secrets s = Secrets::load(file);
    EXPECT_EQ(s.cipherPassPhrase, kPhrase);
    EXPECT_EQ(s.walletAppSecret, "w4ll3t");

    // Starts from the build's settings and changes only the path, because loadAndInstall takes no
    // argument and finds the file through the settings.
    auto settings = pirrowick::ZentaGamesSettings::fromBuild();
    settings.secretsFile = file.string();
    pirrowick::ZentaGamesConstants::setSettings(settings);
    Secrets::loadAndInstall();
    EXPECT_EQ(pirrowick::StringCipher::passPhrase(), kPhrase);
    // Both the pass phrase and the settings are shared by the whole process, so they are cleared
    // here lest a later test depend on them.
    pirrowick::StringCipher::clearPassPhrase();
    pirrowick::ZentaGamesConstants::resetSettings();
}

TEST(SecretsTest, BadFilesAreReportedWithoutTheirContent) {
    TempDirectory dir;
    const auto file = dir.path() / "secrets.json";
    const std::string shortPhrase = kPhrase.substr(0, 59);
    const std::string odd = kPhrase.substr(0, 59) + "!";
    // In order: a phrase of 59 characters, one of 60 with a character that is neither letter nor
    // digit, no phrase at all, text that is not JSON, and an object cut off after a comma.
    const std::string cases[] = {
        R"({"cipherPassPhrase":")" + shortPhrase + R"("})",
        R"({"cipherPassPhrase":")" + odd + R"("})",
        R"({"walletAppSecret":"only"})",
        "cipherPassPhrase=" + kPhrase,
        R"({"cipherPassPhrase":")" + kPhrase + R"(",)",
    };
    for (const std::string& content : cases) {
        writeFile(file, content);
        // A plain EXPECT_THROW would not do, because the message itself is examined: it has to
        // name the file.
        try {
            Secrets::load(file);
            ADD_FAILURE() << "accepted: " << content;
        } catch (const SecretsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            // The first 20 characters are common to the short, odd and full phrases, so one search
            // also catches a message that quotes only part of the content.
            EXPECT_EQ(message.find(shortPhrase.substr(0, 20)), std::string::npos) << message;
        }
    }
    EXPECT_THROW(Secrets::load(dir.path() / "missing.json"), SecretsError);
}

TEST(SecretsTest, WarnsWhenOthersCanReadTheFile) {
    TempDirectory dir;
    const auto file = dir.path() / "secrets.json";
    writeFile(file, R"({"cipherPassPhrase":")" + kPhrase + R"("})");
    // Mode 0644 adds read permission for group and others, which must give one warning while the
    // load still succeeds.
    chmod(file.c_str(), 0644);
    LogCapture log(true);
    Secrets::load(file);
    ASSERT_EQ(log.lines(pirrowick::engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.lines()[0].find(kPhrase), std::string::npos);
}

TEST(EnsureSecretsScriptTest, MakesAPrivateFileOnceAndKeepsIt) {
    TempDirectory dir;
    // The folder "sub" does not exist yet, so the script has to create it too.
    const auto file = dir.path() / "sub" / "pirrowick-secrets.json";
    const std::vector<std::string> env = {"PIRROWICK_SECRETS_FILE=" + file.string()};
    const auto first = runProcess({"/bin/bash", pirrowick::testing::kEnsureSecrets}, "", env);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "");
    const Secrets s = Secrets::load(file);
    EXPECT_TRUE(Secrets::isValidPassPhrase(s.cipherPassPhrase));
    EXPECT_FALSE(s.walletAppSecret.empty());
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries, leaving just the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string content = readFile(file);
    const auto second = runProcess({"/bin/bash", pirrowick::testing::kEnsureSecrets}, "", env);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out + second.err, "");
    // The second run must leave the file byte for byte as it was; a new phrase would make texts
    // enciphered with the old one unreadable.
    EXPECT_EQ(readFile(file), content);

    // Another fresh file gets another pass phrase.
    const auto other = dir.path() / "other.json";
    ASSERT_EQ(runProcess({"/bin/bash", pirrowick::testing::kEnsureSecrets}, "",
                         {"PIRROWICK_SECRETS_FILE=" + other.string()})
                  .exitCode,
              0);
    EXPECT_NE(Secrets::load(other).cipherPassPhrase, s.cipherPassPhrase);
}

TEST(EnsureSecretsScriptTest, RefusesToReplaceAMalformedFile) {
    TempDirectory dir;
    const auto file = dir.path() / "pirrowick-secrets.json";
    writeFile(file, "{\"cipherPassPhrase\":\"short\"}");
    const auto r = runProcess({"/bin/bash", pirrowick::testing::kEnsureSecrets}, "",
                              {"PIRROWICK_SECRETS_FILE=" + file.string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
    // The script must fail and name the file, yet leave the five-character phrase in place instead
    // of generating a new one over it.
    EXPECT_EQ(readFile(file), "{\"cipherPassPhrase\":\"short\"}");
}

} // namespace
