/*
 * Reads the secrets file, checks it and hands its pass phrase to the cipher. Each check in load
 * runs before the next step relies on it, and failures surface as SecretsError. loadAndInstall has
 * to run before anything is enciphered with the shared phrase.
 */
#include "backend/Secrets.hpp"

#include <fstream>
#include <sys/stat.h>

#include "backend/StringCipher.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "platform/Log.hpp"
#include "platform/types/Json.hpp"

namespace pirrowick {
namespace {

// A file of exactly 65536 bytes is still accepted.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

} // namespace

bool Secrets::isValidPassPhrase(std::string_view passPhrase) {
    if (passPhrase.size() != kPassPhraseLength) {
        return false;
    }
    // Plain range tests keep the result independent of the locale; an accented letter in UTF-8
    // fails, as its bytes lie outside all three ranges.
    for (char c : passPhrase) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok) {
            return false;
        }
    }
    return true;
}

Secrets Secrets::load(const std::filesystem::path& file) {
    const std::string where = "secrets file " + file.string();
    std::error_code ec;
    // The error_code overload does not throw, so a missing file is reported as a SecretsError like
    // the other failures.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        throw SecretsError(where + " cannot be read (" + ec.message() + "); run scripts/ensure-secrets.sh");
    }
    if (size > kMaxFileBytes) {
        throw SecretsError(where + " is too large to be a secrets file");
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // A file that could not be opened has only its fail bit set, so it is neither good nor at its
    // end and is caught here.
    if (!in.good() && !in.eof()) {
        throw SecretsError(where + " cannot be read");
    }
    Secrets secrets;
    try {
        secrets = engine::Json::deserialize<Secrets>(text);
    } catch (const engine::JsonError&) {
        // The parser's message could quote the file; say only what is wrong.
        throw SecretsError(where + " is not a JSON object with text members");
    }
    if (!isValidPassPhrase(secrets.cipherPassPhrase)) {
        throw SecretsError(where + ": cipherPassPhrase must be exactly 60 ASCII letters and digits");
    }
    struct stat st {};
    // Only warns; loading goes on. Mode 0640 leaves 040 after the mask and warns, 0600 leaves 0
    // and does not.
    if (stat(file.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        engine::Log::warning(where + " can be read by other users; it should be private (chmod 600)");
    }
    return secrets;
}

std::filesystem::path Secrets::configuredPath() { return ZentaGamesConstants::settings().secretsFile; }

Secrets Secrets::loadAndInstall() {
    // If load throws, the phrase installed earlier stays in place.
    Secrets secrets = load(configuredPath());
    StringCipher::setPassPhrase(secrets.cipherPassPhrase);
    return secrets;
}

} // namespace pirrowick
