#pragma once

#include <cstdint>
#include <tuple>

#include "platform/types/Json.hpp"

namespace pirrowick {

/// One player's data for this game: energy, its refill time and the back-end's registration counter.
/// Kept inside the stored account, or on its own for a guest.
struct GameUserData {
    /// Energy left, 0 to `MAX_ENERGY`.
    std::int32_t EnergyCount = 0;
    /// The back-end's counter of points registrations; each registration sends this plus 1.
    std::int32_t PointsHeight = 0;
    /// When the energy is refilled to `MAX_ENERGY` (UTC).
    engine::DateTime RechargeTimestamp;
    /// In a registration response: the points of that registration were doubled.
    bool Bonus2XCollected = false;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"EnergyCount", &GameUserData::EnergyCount},
                          JsonMember{"PointsHeight", &GameUserData::PointsHeight},
                          JsonMember{"RechargeTimestamp", &GameUserData::RechargeTimestamp},
                          JsonMember{"Bonus2XCollected", &GameUserData::Bonus2XCollected}};
    }
};

} // namespace pirrowick
