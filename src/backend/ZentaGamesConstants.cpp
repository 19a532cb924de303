/*
 * Holds the one settings object behind the static accessors and answers each call from it. The
 * object is created from the build's values on first use, and setSettings and resetSettings assign
 * over it in place, so the next accessor call sees the new values. The development flag picks both
 * the server address and the default time-out, so the two switch together.
 */
#include "backend/ZentaGamesConstants.hpp"

namespace pirrowick {
namespace {

// The function-local static is built on the first call, whichever accessor makes it, so use during
// another file's static initialisation still finds it ready.
ZentaGamesSettings& current() {
    static ZentaGamesSettings settings = ZentaGamesSettings::fromBuild();
    return settings;
}

} // namespace

// The reference is to the live object: a caller that keeps it sees later replacements, and strings
// read through it may change under it. The string accessors below return copies instead.
const ZentaGamesSettings& ZentaGamesConstants::settings() { return current(); }
// The whole object is replaced, with no merging: a field the caller left at its default overwrites
// the build's value.
void ZentaGamesConstants::setSettings(ZentaGamesSettings settings) { current() = std::move(settings); }
void ZentaGamesConstants::resetSettings() { current() = ZentaGamesSettings::fromBuild(); }

bool ZentaGamesConstants::isDevelopment() { return current().isDevelopment; }

std::string ZentaGamesConstants::SERVER_URL_BASE() {
    return isDevelopment() ? current().serverUrlDevelopment : current().serverUrlProduction;
}

int ZentaGamesConstants::REQUEST_TIMEOUT() { return isDevelopment() ? kDevelopmentTimeoutSec : kProductionTimeoutSec; }

std::chrono::milliseconds ZentaGamesConstants::requestTimeout() {
    // An override wins in both modes: with 2500 ms set, the result is 2500 ms even in development;
    // without one, the 100 s become 100000 ms.
    if (current().requestTimeoutOverride) {
        return *current().requestTimeoutOverride;
    }
    return std::chrono::seconds(REQUEST_TIMEOUT());
}

std::string ZentaGamesConstants::IDENTIFIER() { return current().packageIdentifier; }
std::string ZentaGamesConstants::GOOGLE_WEB_CLIENT_ID() { return current().googleWebClientId; }
std::string ZentaGamesConstants::WEB_URL_APP_LINK() { return current().webUrlAppLink; }
std::string ZentaGamesConstants::HELP_PAGE_URL() { return current().helpPageUrl; }
std::string ZentaGamesConstants::FB_PAGE_URL() { return current().fbPageUrl; }
std::string ZentaGamesConstants::FB_APP_URL() { return current().fbAppUrl; }
std::string ZentaGamesConstants::INSTA_PAGE_URL() { return current().instaPageUrl; }
std::string ZentaGamesConstants::INSTA_APP_URL() { return current().instaAppUrl; }
std::string ZentaGamesConstants::TELEGRAM_PAGE_URL() { return current().telegramPageUrl; }
std::string ZentaGamesConstants::TELEGRAM_APP_URL() { return current().telegramAppUrl; }
std::string ZentaGamesConstants::TWITTER_PAGE_URL() { return current().twitterPageUrl; }
std::string ZentaGamesConstants::TWITTER_APP_URL() { return current().twitterAppUrl; }
std::string ZentaGamesConstants::GAME_ICON_URL_TEMPLATE() { return current().gameIconUrlTemplate; }
std::string ZentaGamesConstants::ZENTA_NETWORK_URL() { return current().zentaNetworkUrl; }

} // namespace pirrowick
