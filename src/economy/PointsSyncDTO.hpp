#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "platform/types/Json.hpp"

namespace pirrowick {

/// A points registration: the body of one registration, the guest's kept batch ("localPoints") or a
/// signed-in player's batch kept while the back-end is unreachable ("pendingPoints").
struct PointsSyncDTO {
    /// The game's identifier at the back-end (`GAME_ID`).
    std::optional<std::string> GameId;
    /// Ordinary points (every award that is not a survey).
    std::int32_t Points = 0;
    /// Points from surveys, counted and capped apart.
    std::int32_t SurveyPoints = 0;
    /// The registration's counter value.
    std::int32_t PointsHeight = 0;
    /// eCPM of the ad that earned the points; 0 when not from an ad.
    engine::Decimal eCPM;
    /// GUID text of this registration or batch; lets the back-end recognise a batch already taken.
    std::optional<std::string> SyncGUID;
    /// Ad network that earned the points; empty when not from an ad.
    std::optional<std::string> AdsProvider;
    /// True for points a guest earned.
    bool IsSyncingGuestPoints = false;
    /// `Email` of the account the points belong to.
    std::optional<std::string> UserEmail;
    /// For a pending batch: the energy left on this device.
    std::int32_t EnergyToSync = 0;
    /// For a pending batch: the device's energy refill time.
    engine::DateTime energyRechargeTimestamp;

    /// `Points` + `SurveyPoints`, or 0 when that sum is negative.
    std::int32_t GetTotalPoints() const;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"GameId", &PointsSyncDTO::GameId},
                          JsonMember{"Points", &PointsSyncDTO::Points},
                          JsonMember{"SurveyPoints", &PointsSyncDTO::SurveyPoints},
                          JsonMember{"PointsHeight", &PointsSyncDTO::PointsHeight},
                          JsonMember{"eCPM", &PointsSyncDTO::eCPM},
                          JsonMember{"SyncGUID", &PointsSyncDTO::SyncGUID},
                          JsonMember{"AdsProvider", &PointsSyncDTO::AdsProvider},
                          JsonMember{"IsSyncingGuestPoints", &PointsSyncDTO::IsSyncingGuestPoints},
                          JsonMember{"UserEmail", &PointsSyncDTO::UserEmail},
                          JsonMember{"EnergyToSync", &PointsSyncDTO::EnergyToSync},
                          JsonMember{"energyRechargeTimestamp", &PointsSyncDTO::energyRechargeTimestamp}};
    }
};

} // namespace pirrowick
