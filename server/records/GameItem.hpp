#pragma once

#include "platform/types/Json.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace pirrowick::server {

/// One of the maker's games in the catalogue.
struct GameItem {
    /// Package id in the Android store.
    std::optional<std::string> StoreId;
    /// The game's identifier at the back-end (like "qelvaro").
    std::optional<std::string> GameId;
    std::optional<std::string> GameName;
    /// Candidate for the featured slot.
    bool isFeatured = false;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"StoreId", &GameItem::StoreId}, JsonMember{"GameId", &GameItem::GameId},
                          JsonMember{"GameName", &GameItem::GameName},
                          JsonMember{"isFeatured", &GameItem::isFeatured}};
    }
};

} // namespace pirrowick::server
