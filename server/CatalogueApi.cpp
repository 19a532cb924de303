/*
 * Serves the list of games through the router and hands out icons by file name. An icon request
 * first has its game id checked in the database, then is answered from a map under its own mutex,
 * painting the picture when the map has none yet.
 */
#include "server/CatalogueApi.hpp"

#include "server/ApiRouter.hpp"
#include "server/BackendServices.hpp"
#include "server/IconPainter.hpp"
#include "server/records/MoreGamesResponse.hpp"

namespace pirrowick::server {

void CatalogueApi::addRoutes(ApiRouter& router) {
    router.add("GET", "api/serverstatus/allgames", [this](const ApiRequest& r) { return allGames(r); });
}

ApiResponse CatalogueApi::allGames(const ApiRequest&) {
    Database::Transaction tx = m_services.db.begin();
    MoreGamesResponse response;
    response.Succeeded = true;
    response.GamesData = m_services.catalogue.games();
    tx.commit();
    return ApiResponse::of(response);
}

std::optional<std::string> CatalogueApi::icon(std::string_view file) {
    constexpr std::string_view kSuffix = ".png";
    // The "<=" also refuses a bare ".png", which would leave an empty id.
    if (file.size() <= kSuffix.size() || file.substr(file.size() - kSuffix.size()) != kSuffix) {
        return std::nullopt;
    }
    const std::string_view gameId = file.substr(0, file.size() - kSuffix.size());
    std::optional<std::string> id;
    {
        // The inner block ends the transaction before the painting below, so a slow paint does not
        // hold the database. Nothing was written, so no commit is needed.
        Database::Transaction tx = m_services.db.begin();
        id = m_services.catalogue.findGame(gameId);
    }
    if (!id) {
        return std::nullopt;
    }
    // Held while painting too, so two requests for a new icon paint it once. The key is the stored
    // id, so spellings that differ in letter case share one entry.
    std::lock_guard lock(m_mutex);
    auto it = m_icons.find(*id);
    if (it == m_icons.end()) {
        it = m_icons.emplace(*id, IconPainter::paint(*id)).first;
    }
    return it->second;
}

} // namespace pirrowick::server
