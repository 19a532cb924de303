#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "platform/types/Json.hpp"

namespace pirrowick {

/// The account-deletion request: the `Email` of the account to delete.
struct DeleteAccountDTO {
    std::optional<std::string> UserEmail;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"UserEmail", &DeleteAccountDTO::UserEmail}};
    }
};

} // namespace pirrowick
