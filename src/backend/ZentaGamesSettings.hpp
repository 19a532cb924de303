#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace pirrowick {

/// The values of `ZentaGamesConstants` that are settings rather than constants: where the back-end
/// is, which CA certificates to trust, where the secrets file is, and the maker's links. A build's
/// values come from the CMake cache variables PIRROWICK_* (see src/backend/CMakeLists.txt); tests and
/// local play replace them at run time through `ZentaGamesConstants::setSettings`.
struct ZentaGamesSettings {
    bool isDevelopment = false;
    /// HTTPS site roots ending in "/".
    std::string serverUrlProduction;
    std::string serverUrlDevelopment;
    /// Replaces the request time-out of 10 s (100 s in development) when set.
    std::optional<std::chrono::milliseconds> requestTimeoutOverride;
    /// PEM file of the CA certificates that the HTTPS client trusts instead of the system's (for a
    /// local back-end); empty for the system's. Certificates are verified either way.
    std::string caFile;
    /// Where the secrets (pass phrase, wallet app secret) are read from at start-up.
    std::string secretsFile;
    std::string packageIdentifier;
    std::string googleWebClientId;
    std::string webUrlAppLink;
    std::string helpPageUrl;
    std::string fbPageUrl;
    std::string fbAppUrl;
    std::string instaPageUrl;
    std::string instaAppUrl;
    std::string telegramPageUrl;
    std::string telegramAppUrl;
    std::string twitterPageUrl;
    std::string twitterAppUrl;
    std::string gameIconUrlTemplate;
    std::string zentaNetworkUrl;

    /// The values this build was configured with.
    static ZentaGamesSettings fromBuild();

    /// Overlays the environment variables that local play may set: PIRROWICK_DEVELOPMENT (0/1),
    /// PIRROWICK_SERVER_URL_PRODUCTION, PIRROWICK_SERVER_URL_DEVELOPMENT, PIRROWICK_CA_FILE,
    /// PIRROWICK_SECRETS_FILE, PIRROWICK_REQUEST_TIMEOUT_MS, PIRROWICK_GAME_ICON_URL_TEMPLATE.
    /// Throws `std::invalid_argument` naming the variable when a value is malformed (a server URL
    /// that is not "https://.../", a time-out that is not a positive number of milliseconds).
    void applyEnvironment();
};

} // namespace pirrowick
