#pragma once

#include "server/ApiRequest.hpp"
#include "server/ApiResponse.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pirrowick::server {

class ApiRouter;
struct BackendServices;

/// The game catalogue ("api/serverstatus/allgames", a `MoreGamesResponse`, no sign-in needed) and
/// the games' icons, served in the clear as PNG files under "assets/images/gameicons/<id>.png"
/// (painted by `IconPainter` on first request, then kept).
class CatalogueApi final {
public:
    static constexpr std::string_view kIconPath = "assets/images/gameicons/";

    explicit CatalogueApi(BackendServices& services) : m_services(services) {}

    void addRoutes(ApiRouter& router);

    ApiResponse allGames(const ApiRequest& request);
    /// The PNG for an icon path below `kIconPath` ("velmoro.png"), or nothing for an unknown game.
    std::optional<std::string> icon(std::string_view file);

private:
    BackendServices& m_services;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_icons;
};

} // namespace pirrowick::server
