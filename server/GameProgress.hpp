#pragma once

#include "economy/GameUserData.hpp"
#include "platform/types/DateTime.hpp"

#include <cstdint>

namespace pirrowick::server {

/// One account's data for one game: energy, its refill time and the registration counter.
struct GameProgress {
    std::int32_t energy = 0;
    engine::DateTime rechargeAt;
    std::int32_t pointsHeight = 0;

    /// The game's record of it; `doubled` for a registration that earned the double bonus.
    GameUserData toGameUserData(bool doubled = false) const {
        GameUserData d;
        d.EnergyCount = energy;
        d.PointsHeight = pointsHeight;
        d.RechargeTimestamp = rechargeAt;
        d.Bonus2XCollected = doubled;
        return d;
    }
};

} // namespace pirrowick::server
