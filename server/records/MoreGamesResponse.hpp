/*
 * Holds the catalogue answer, a success flag and an optional list of games, and maps both to their
 * JSON names.
 */
#pragma once

#include "platform/types/Json.hpp"
#include "server/records/GameItem.hpp"

#include <optional>
#include <tuple>
#include <vector>

namespace pirrowick::server {

/// The answer of the catalogue request.
struct MoreGamesResponse {
    bool Succeeded = false;
    // Absent until set, which differs from a present but empty list.
    std::optional<std::vector<GameItem>> GamesData;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Succeeded", &MoreGamesResponse::Succeeded},
                          JsonMember{"GamesData", &MoreGamesResponse::GamesData}};
    }
};

} // namespace pirrowick::server
