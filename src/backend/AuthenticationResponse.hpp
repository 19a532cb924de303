#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "economy/GameSettingsDTO.hpp"
#include "economy/GameUserData.hpp"
#include "economy/User.hpp"
#include "notifications/NotificationsDataDTO.hpp"
#include "platform/types/Json.hpp"

namespace pirrowick {

/// The answer of every call of the authentication service, as the back-end sends it; also the shape
/// in which the game reports its own failures (`ErrorResponse`).
struct AuthenticationResponse {
    bool Succeeded = false;
    /// The error code when the call did not succeed ("USER_DOES_NOT_EXIST", "NETWORK_ERROR", ...).
    std::optional<std::string> ErrorMessage;
    /// The account, on sign-in, link and verification.
    std::optional<pirrowick::User> User;
    /// Sent by the back-end; not used by the game.
    std::optional<std::string> NotificationToken;
    /// Current game settings, when the version the game sent is out of date.
    std::optional<GameSettingsDTO> gameSettings;
    /// The account's per-game data.
    std::optional<pirrowick::GameUserData> GameUserData;
    /// Current notifications, when present.
    std::optional<NotificationsDataDTO> NotificationsData;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        using R = AuthenticationResponse;
        return std::tuple{JsonMember{"Succeeded", &R::Succeeded},
                          JsonMember{"ErrorMessage", &R::ErrorMessage},
                          JsonMember{"User", &R::User},
                          JsonMember{"NotificationToken", &R::NotificationToken},
                          JsonMember{"gameSettings", &R::gameSettings},
                          JsonMember{"GameUserData", &R::GameUserData},
                          JsonMember{"NotificationsData", &R::NotificationsData}};
    }
};

} // namespace pirrowick
