#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "economy/GameUserData.hpp"
#include "platform/types/Json.hpp"

namespace pirrowick {

/// The player's account as the back-end knows it, plus the two members only the game sets
/// (`currentLoginProvider`, `gameData`). Stored whole as the signed-in account.
struct User {
    /// The account's identity on this device (compared exactly).
    std::optional<std::string> Email;
    /// Public name chosen once; null or empty until set.
    std::optional<std::string> Username;
    std::optional<std::string> GoogleProviderId;
    std::optional<std::string> AppleProviderId;
    std::optional<std::string> FacebookProviderId;
    /// The point balance at the back-end.
    std::int32_t GamePoints = 0;
    /// Players who named this player as their referral (shown as joined friends; negative shows 0).
    std::int32_t NumberOfRefferals = 0;
    std::int32_t AdsWatched = 0;
    bool Banned = false;
    /// Username of this player's referral; empty until set.
    std::optional<std::string> InvitedBy;
    bool EmailConfirmed = false;
    std::optional<std::string> FirstName;
    std::optional<std::string> LastName;
    std::int64_t LastAdWatchedTimestamp = 0;
    std::optional<std::string> ReferralCode;
    std::int64_t PingTimestamp = 0;
    /// How the account was created at the back-end ("email" for email and password).
    std::optional<std::string> provider;
    /// The maker's games connected to this account.
    std::optional<std::vector<std::string>> ConnectedGameIDs;
    /// A newly connected game earned the connection bonus (shown once, then cleared).
    bool HasConnectedNewGame = false;
    /// Set by the game: how the player signed in on this device ("email", "google", "facebook").
    std::optional<std::string> currentLoginProvider;
    /// Set by the game: this game's data for the account.
    std::optional<GameUserData> gameData;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Email", &User::Email},
                          JsonMember{"Username", &User::Username},
                          JsonMember{"GoogleProviderId", &User::GoogleProviderId},
                          JsonMember{"AppleProviderId", &User::AppleProviderId},
                          JsonMember{"FacebookProviderId", &User::FacebookProviderId},
                          JsonMember{"GamePoints", &User::GamePoints},
                          JsonMember{"NumberOfRefferals", &User::NumberOfRefferals},
                          JsonMember{"AdsWatched", &User::AdsWatched},
                          JsonMember{"Banned", &User::Banned},
                          JsonMember{"InvitedBy", &User::InvitedBy},
                          JsonMember{"EmailConfirmed", &User::EmailConfirmed},
                          JsonMember{"FirstName", &User::FirstName},
                          JsonMember{"LastName", &User::LastName},
                          JsonMember{"LastAdWatchedTimestamp", &User::LastAdWatchedTimestamp},
                          JsonMember{"ReferralCode", &User::ReferralCode},
                          JsonMember{"PingTimestamp", &User::PingTimestamp},
                          JsonMember{"provider", &User::provider},
                          JsonMember{"ConnectedGameIDs", &User::ConnectedGameIDs},
                          JsonMember{"HasConnectedNewGame", &User::HasConnectedNewGame},
                          JsonMember{"currentLoginProvider", &User::currentLoginProvider},
                          JsonMember{"gameData", &User::gameData}};
    }
};

} // namespace pirrowick
