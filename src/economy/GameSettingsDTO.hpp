/*
 * Holds the settings as plain public members and describes them for JSON in one compile-time
 * table. `jsonMembers` pairs each key with a pointer to a member rather than with a value, so the
 * table needs no instance and the same one serves every object of the type. The struct keeps no
 * rule between its members: each can be set independently of the others.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/types/Json.hpp"

namespace pirrowick {

/// The game settings as the back-end sends them inside the sign-in and configuration responses.
/// A new one holds only zero values; the back-end sends every member.
struct GameSettingsDTO {
    /// The game's own identifier; not used.
    std::optional<std::string> GameId;
    // Optional, so an absent list stays distinct from one that is present but empty.
    std::optional<std::vector<std::int32_t>> Mediation;
    bool isDisabled = false;
    std::int32_t Version = 0;
    // The `Decimal` members have no initialiser here, so their starting value comes from that
    // type's default constructor.
    engine::Decimal PointsExchangeRateUSD;
    engine::Decimal DefaultECPM;
    engine::Decimal PangleDefaultECPM;
    engine::Decimal MaxAcceptedECPM;
    std::int32_t MinReward = 0;
    double RewardedAdEarningsToPoints = 0.0;
    double InterstitialAdEarningsToPoints = 0.0;
    std::int32_t MaxPointsPerUpdate = 0;
    std::int32_t MaxOfflinePoints = 0;
    std::int32_t MaxPendingPoints = 0;
    std::int32_t RequiredAndroidVersion = 0;
    std::int32_t RequirediOSVersion = 0;
    std::int32_t iOSVersionInReview = 0;
    bool UseAads = false;

    // A new field needs an entry here as well as its declaration; without one the table does not
    // describe it.
    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        using D = GameSettingsDTO;
        // The keys are separate string literals, so renaming a member leaves its JSON name alone
        // as long as the literal stays.
        return std::tuple{JsonMember{"GameId", &D::GameId},
                          JsonMember{"Mediation", &D::Mediation},
                          JsonMember{"isDisabled", &D::isDisabled},
                          JsonMember{"Version", &D::Version},
                          JsonMember{"PointsExchangeRateUSD", &D::PointsExchangeRateUSD},
                          JsonMember{"DefaultECPM", &D::DefaultECPM},
                          JsonMember{"PangleDefaultECPM", &D::PangleDefaultECPM},
                          JsonMember{"MaxAcceptedECPM", &D::MaxAcceptedECPM},
                          JsonMember{"MinReward", &D::MinReward},
                          JsonMember{"RewardedAdEarningsToPoints", &D::RewardedAdEarningsToPoints},
                          JsonMember{"InterstitialAdEarningsToPoints", &D::InterstitialAdEarningsToPoints},
                          JsonMember{"MaxPointsPerUpdate", &D::MaxPointsPerUpdate},
                          JsonMember{"MaxOfflinePoints", &D::MaxOfflinePoints},
                          JsonMember{"MaxPendingPoints", &D::MaxPendingPoints},
                          JsonMember{"RequiredAndroidVersion", &D::RequiredAndroidVersion},
                          JsonMember{"RequirediOSVersion", &D::RequirediOSVersion},
                          JsonMember{"iOSVersionInReview", &D::iOSVersionInReview},
                          JsonMember{"UseAads", &D::UseAads}};
    }
};

} // namespace pirrowick
