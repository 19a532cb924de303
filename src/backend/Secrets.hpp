#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <tuple>

#include "platform/types/JsonCodec.hpp"

namespace pirrowick {

/// A secrets file that is missing, unreadable or malformed. The message names the file and what is
/// wrong, never a secret's value.
class SecretsError final : public std::runtime_error {
public:
    explicit SecretsError(const std::string& message) : std::runtime_error(message) {}
};

/// The values that never appear in the source, read at start-up from a file outside version control
/// (by default the repository's git-ignored `secrets/` folder; `scripts/ensure-secrets.sh` makes it).
///
/// The file is one JSON object:
///     {"cipherPassPhrase": "<60 ASCII letters and digits>", "walletAppSecret": "<text>"}
/// `cipherPassPhrase` is shared with the back-end (envelope) and the local store; `walletAppSecret`
/// is the wallet network's app secret. Neither is ever logged.
struct Secrets {
    static constexpr std::size_t kPassPhraseLength = 60;

    std::string cipherPassPhrase;
    std::string walletAppSecret;

    /// Reads and checks the file. Throws `SecretsError` when it is missing, not JSON, or the pass
    /// phrase is not exactly 60 ASCII letters and digits. Logs a warning when other users may read it.
    static Secrets load(const std::filesystem::path& file);
    /// The file the settings name (`ZentaGamesSettings::secretsFile`).
    static std::filesystem::path configuredPath();
    /// Loads the configured file and installs its pass phrase as `StringCipher`'s shared one.
    static Secrets loadAndInstall();

    static bool isValidPassPhrase(std::string_view passPhrase);

    static constexpr auto jsonMembers() {
        return std::tuple{engine::JsonMember{"cipherPassPhrase", &Secrets::cipherPassPhrase},
                          engine::JsonMember{"walletAppSecret", &Secrets::walletAppSecret}};
    }
};

} // namespace pirrowick
