#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "economy/GameUserData.hpp"
#include "economy/User.hpp"
#include "platform/types/Json.hpp"

namespace pirrowick {

/// The answer of every user-service call but the connected-games refresh.
struct UserResponse {
    bool Succeeded = false;
    /// On failure, an error code ("NETWORK_ERROR", ...).
    std::optional<std::string> ErrorMessage;
    /// On success, the account as the back-end now has it (may be absent).
    std::optional<pirrowick::User> User;
    /// On success of a points call, the account's game data after it (may be absent).
    std::optional<pirrowick::GameUserData> GameUserData;

    /// A failed response carrying `error`, with no account and no game data; for failures that
    /// happen before the back-end answers.
    static UserResponse ErrorResponse(std::string error);

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Succeeded", &UserResponse::Succeeded},
                          JsonMember{"ErrorMessage", &UserResponse::ErrorMessage},
                          JsonMember{"User", &UserResponse::User},
                          JsonMember{"GameUserData", &UserResponse::GameUserData}};
    }
};

} // namespace pirrowick
