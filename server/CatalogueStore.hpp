#pragma once

#include "economy/GameSettingsDTO.hpp"
#include "notifications/NotificationsDataDTO.hpp"
#include "server/records/GameItem.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pirrowick::server {

class Database;

/// The maker's games and what the back-end publishes for each: its catalogue entry, its economy
/// settings (versioned) and its notifications list (versioned). Game ids are matched regardless of
/// ASCII letter case. Every call runs inside the caller's transaction.
class CatalogueStore final {
public:
    explicit CatalogueStore(Database& db) : m_db(db) {}

    /// The canonical (lower-case) id when the game is known.
    std::optional<std::string> findGame(std::string_view gameId) const;
    /// Every game, in catalogue order.
    std::vector<GameItem> games() const;

    /// The game's current settings (with their `Version`), or nothing for an unknown game.
    std::optional<GameSettingsDTO> settings(std::string_view gameId) const;
    /// The current version of the game's notifications list (0 when it has none).
    std::int32_t notificationsVersion(std::string_view gameId) const;
    /// The game's current list, newest id first.
    NotificationsDataDTO notifications(std::string_view gameId) const;

private:
    Database& m_db;
};

} // namespace pirrowick::server
