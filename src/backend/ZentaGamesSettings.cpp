/*
 * Produces settings in two layers: fromBuild copies the constants fixed at configuration time, and
 * applyEnvironment then overwrites single fields from environment variables. The overlay changes
 * only the object it is called on, so a caller has to hand the result to
 * ZentaGamesConstants::setSettings for it to take effect. Variables that are unset or empty leave
 * their field as it was.
 */
#include "backend/ZentaGamesSettings.hpp"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "pirrowick/BuildSettings.hpp"

namespace pirrowick {
namespace {

// An empty variable counts as unset, so it cannot be used to blank a field such as caFile. The
// pointer belongs to the environment, which is why callers copy the text.
const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The variable's name is passed in only for the error message.
std::string serverUrl(const char* name, std::string_view value) {
    if (value.substr(0, 8) != "https://" || value.size() <= 8 || value.back() != '/') {
        throw std::invalid_argument(std::string(name) + " must be an https:// URL ending in \"/\"");
    }
    return std::string(value);
}

} // namespace

ZentaGamesSettings ZentaGamesSettings::fromBuild() {
    namespace b = build_settings;
    // requestTimeoutOverride has no build value and stays unset, so the time-out follows the
    // development flag.
    ZentaGamesSettings s;
    s.isDevelopment = b::kIsDevelopment;
    s.serverUrlProduction = b::kServerUrlProduction;
    s.serverUrlDevelopment = b::kServerUrlDevelopment;
    s.caFile = b::kCaFile;
    s.secretsFile = b::kSecretsFile;
    s.packageIdentifier = b::kPackageIdentifier;
    s.googleWebClientId = b::kGoogleWebClientId;
    s.webUrlAppLink = b::kWebUrlAppLink;
    s.helpPageUrl = b::kHelpPageUrl;
    s.fbPageUrl = b::kFbPageUrl;
    s.fbAppUrl = b::kFbAppUrl;
    s.instaPageUrl = b::kInstaPageUrl;
    s.instaAppUrl = b::kInstaAppUrl;
    s.telegramPageUrl = b::kTelegramPageUrl;
    s.telegramAppUrl = b::kTelegramAppUrl;
    s.twitterPageUrl = b::kTwitterPageUrl;
    s.twitterAppUrl = b::kTwitterAppUrl;
    s.gameIconUrlTemplate = b::kGameIconUrlTemplate;
    s.zentaNetworkUrl = b::kZentaNetworkUrl;
    return s;
}

void ZentaGamesSettings::applyEnvironment() {
    // The variables are applied one by one, so a throw further down leaves the earlier ones
    // already in place on this object.
    if (const char* v = variable("PIRROWICK_DEVELOPMENT")) {
        const std::string_view flag(v);
        if (flag == "1" || flag == "true") {
            isDevelopment = true;
        } else if (flag == "0" || flag == "false") {
            isDevelopment = false;
        } else {
            throw std::invalid_argument("PIRROWICK_DEVELOPMENT must be 0 or 1");
        }
    }
    if (const char* v = variable("PIRROWICK_SERVER_URL_PRODUCTION")) {
        serverUrlProduction = serverUrl("PIRROWICK_SERVER_URL_PRODUCTION", v);
    }
    if (const char* v = variable("PIRROWICK_SERVER_URL_DEVELOPMENT")) {
        serverUrlDevelopment = serverUrl("PIRROWICK_SERVER_URL_DEVELOPMENT", v);
    }
    if (const char* v = variable("PIRROWICK_CA_FILE")) {
        caFile = v;
    }
    if (const char* v = variable("PIRROWICK_SECRETS_FILE")) {
        secretsFile = v;
    }
    if (const char* v = variable("PIRROWICK_GAME_ICON_URL_TEMPLATE")) {
        gameIconUrlTemplate = v;
    }
    if (const char* v = variable("PIRROWICK_REQUEST_TIMEOUT_MS")) {
        const std::string_view text(v);
        long long ms = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), ms);
        // All three tests are needed: the error code catches non-numbers and overflow, the end
        // pointer catches trailing text ("500ms" parses as 500 but stops at "m"), and the last
        // refuses zero and negatives.
        if (res.ec != std::errc() || res.ptr != text.data() + text.size() || ms <= 0) {
            throw std::invalid_argument("PIRROWICK_REQUEST_TIMEOUT_MS must be a positive number of milliseconds");
        }
        requestTimeoutOverride = std::chrono::milliseconds(ms);
    }
}

} // namespace pirrowick
