#pragma once

#include "platform/types/Json.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace pirrowick::server {

/// The smallest failed answer: every response record of the game reads it as `Succeeded` false
/// with the code in `ErrorMessage` (members it lacks keep their zero values).
struct ApiFailure {
    bool Succeeded = false;
    std::optional<std::string> ErrorMessage;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Succeeded", &ApiFailure::Succeeded},
                          JsonMember{"ErrorMessage", &ApiFailure::ErrorMessage}};
    }
};

} // namespace pirrowick::server
