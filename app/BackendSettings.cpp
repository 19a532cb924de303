/*
 * Installs the back-end settings first and the secrets second, with a different outcome on
 * failure: the first stops the caller with a reason, the second is logged and still counts as
 * success.
 */
#include "BackendSettings.hpp"

#include <stdexcept>

#include "backend/Secrets.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "backend/ZentaGamesSettings.hpp"
#include "platform/Log.hpp"
#include "platform/net/Url.hpp"

namespace pirrowick::app {

std::optional<std::string> applyBackendSettings() {
    ZentaGamesSettings settings = ZentaGamesSettings::fromBuild();
    try {
        settings.applyEnvironment();
    } catch (const std::invalid_argument& e) {
        // Returning here comes before setSettings, so a malformed override installs nothing.
        return std::string("a back-end setting is malformed: ") + e.what();
    }
    ZentaGamesConstants::setSettings(settings);
    engine::Log::debug("backend: " + std::string(engine::Url::withoutQuery(ZentaGamesConstants::SERVER_URL_BASE())) +
                       (ZentaGamesConstants::isDevelopment() ? " (development)" : ""));
    try {
        // Only SecretsError is absorbed; another exception type would reach the caller.
        Secrets::loadAndInstall();
    } catch (const SecretsError& e) {
        engine::Log::error(std::string("backend: ") + e.what() +
                           "; the game plays offline (run `make play`, or scripts/ensure-secrets.sh, to make it)");
    }
    return std::nullopt;
}

} // namespace pirrowick::app
