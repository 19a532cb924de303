#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "backend/ZentaGamesSettings.hpp"

namespace pirrowick {

/// Game-wide constants and build settings. The constants are fixed; the settings (server address,
/// links, CA file, ...) come from the build and can be replaced at run time with `setSettings` (tests,
/// local play). Main thread only.
class ZentaGamesConstants final {
public:
    ZentaGamesConstants() = delete;

    /// The settings in force: this build's, unless replaced.
    static const ZentaGamesSettings& settings();
    static void setSettings(ZentaGamesSettings settings);
    /// Back to this build's settings.
    static void resetSettings();

    static bool isDevelopment();
    /// The back-end's site root, ending in "/": the development server when `isDevelopment`.
    /// Endpoint paths ("api/auth/login") are appended as they are.
    static std::string SERVER_URL_BASE();
    /// Seconds: 10 in production, 100 in development.
    static int REQUEST_TIMEOUT();
    /// The time-out the transport uses: `REQUEST_TIMEOUT` unless the settings override it.
    static std::chrono::milliseconds requestTimeout();
    /// The app's package identifier.
    static std::string IDENTIFIER();
    static std::string GOOGLE_WEB_CLIENT_ID();
    static std::string WEB_URL_APP_LINK();
    static std::string HELP_PAGE_URL();
    static std::string FB_PAGE_URL();
    static std::string FB_APP_URL();
    static std::string INSTA_PAGE_URL();
    static std::string INSTA_APP_URL();
    static std::string TELEGRAM_PAGE_URL();
    static std::string TELEGRAM_APP_URL();
    static std::string TWITTER_PAGE_URL();
    static std::string TWITTER_APP_URL();
    static std::string GAME_ICON_URL_TEMPLATE();
    static std::string ZENTA_NETWORK_URL();

    static constexpr std::string_view GAME_ID = "qelvaro";
    static constexpr std::string_view GAME_NAME = "Pirrowick";
    static constexpr int MAX_ENERGY = 20;
    static constexpr int ENERGY_RECHARGE_HOURS = 6;
    static constexpr int CURRENT_IOS_VERSION = 1;
    static constexpr int CURRENT_ANDROID_VERSION = 1;
    static constexpr int MAX_SURVEY_POINTS_PER_UPDATE_MULTIPLIER = 20;
    static constexpr int MAX_SURVEY_OFFLINE_POINTS_MULTIPLIER = 20;
    static constexpr int MAX_SURVEY_PENDING_POINTS_MULTIPLIER = 10;
    static constexpr std::string_view APPLE_APP_ID = "id0000000000";
    static constexpr int ALL_GAMES_REFRESH_HOURS = 24;
    static constexpr std::string_view ComeBackNotificationTitle = "We miss you!";
    static constexpr std::string_view ComeBackNotificationBody = "Come and start earning cash!";
    static constexpr std::string_view EnergyNotificationTitle = "Energy refilled!";
    static constexpr std::string_view EnergyNotificationBody = "You can start playing again!";

    static constexpr int kProductionTimeoutSec = 10;
    static constexpr int kDevelopmentTimeoutSec = 100;
};

} // namespace pirrowick
