/*
 * Reads the catalogue tables and turns their rows into the records that are sent to games. Lookups
 * by game put the id in lower case first, because the tables hold it that way and SQLite compares
 * it exactly. Statements come from the shared Database, which expects the calling thread to have a
 * transaction open. Nothing here writes.
 */
#include "server/CatalogueStore.hpp"

#include "platform/Log.hpp"
#include "platform/types/Json.hpp"
#include "server/AsciiText.hpp"
#include "server/Database.hpp"

namespace pirrowick::server {

std::optional<std::string> CatalogueStore::findGame(std::string_view gameId) const {
    Statement st = m_db.prepare("SELECT game_id FROM games WHERE game_id = ?1");
    st.bind(1, AsciiText::lower(gameId));
    if (!st.step()) {
        return std::nullopt;
    }
    return st.text(0);
}

std::vector<GameItem> CatalogueStore::games() const {
    // The id breaks ties between equal sort_order values, so the order stays the same from call to
    // call.
    Statement st =
        m_db.prepare("SELECT store_id, game_id, name, is_featured FROM games ORDER BY sort_order, game_id");
    std::vector<GameItem> out;
    while (st.step()) {
        out.push_back(GameItem{st.text(0), st.text(1), st.text(2), st.integer(3) != 0});
    }
    return out;
}

std::optional<GameSettingsDTO> CatalogueStore::settings(std::string_view gameId) const {
    Statement st = m_db.prepare("SELECT version, settings_json FROM game_settings WHERE game_id = ?1");
    st.bind(1, AsciiText::lower(gameId));
    if (!st.step()) {
        return std::nullopt;
    }
    GameSettingsDTO dto;
    try {
        dto = engine::Json::deserialize<GameSettingsDTO>(st.text(1));
    } catch (const engine::JsonError& e) {
        // An operator's edit broke the row: the game runs on what it has rather than on zeros.
        engine::Log::error(std::string("game settings of ") + std::string(gameId) +
                           " are unreadable: " + e.what());
        // To the caller this looks the same as a game without a settings row; only the log tells
        // them apart.
        return std::nullopt;
    }
    // The version column wins over any Version inside the JSON, so this must come after the parse.
    dto.Version = static_cast<std::int32_t>(st.integer(0));
    return dto;
}

std::int32_t CatalogueStore::notificationsVersion(std::string_view gameId) const {
    Statement st = m_db.prepare("SELECT version FROM notification_lists WHERE game_id = ?1");
    st.bind(1, AsciiText::lower(gameId));
    return st.step() ? static_cast<std::int32_t>(st.integer(0)) : 0;
}

NotificationsDataDTO CatalogueStore::notifications(std::string_view gameId) const {
    NotificationsDataDTO dto;
    // Version and rows are read by two statements; they match because both run in the caller's one
    // transaction.
    dto.Version = notificationsVersion(gameId);
    Statement st = m_db.prepare(
        "SELECT id, type, title, message, created_at FROM notifications WHERE game_id = ?1 ORDER BY id DESC");
    st.bind(1, AsciiText::lower(gameId));
    std::vector<Notification> list;
    while (st.step()) {
        Notification n;
        n.Id = static_cast<std::int32_t>(st.integer(0));
        n.Type = static_cast<std::int32_t>(st.integer(1));
        // The table keeps no read state per account, so each entry goes out as unseen.
        n.Seen = false;
        n.Title = st.text(2);
        n.Message = st.text(3);
        n.CreatedAt = engine::DateTime::fromTicks(st.integer(4));
        list.push_back(std::move(n));
    }
    dto.List = std::move(list);
    return dto;
}

} // namespace pirrowick::server
