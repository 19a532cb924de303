#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/types/Json.hpp"

namespace pirrowick {

/// The answer of the connected-games refresh.
struct UserRefreshGamesResponse {
    bool Succeeded = false;
    /// The account's current point balance.
    std::int32_t GamePoints = 0;
    /// The games now connected to the account.
    std::optional<std::vector<std::string>> ConnectedGames;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Succeeded", &UserRefreshGamesResponse::Succeeded},
                          JsonMember{"GamePoints", &UserRefreshGamesResponse::GamePoints},
                          JsonMember{"ConnectedGames", &UserRefreshGamesResponse::ConnectedGames}};
    }
};

} // namespace pirrowick
