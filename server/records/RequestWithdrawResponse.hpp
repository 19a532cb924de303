#pragma once

#include "platform/types/Json.hpp"
#include "server/records/WithdrawPendingDTO.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace pirrowick::server {

/// The answer of a cash-out request: the new pending cash-out, or an error code.
struct RequestWithdrawResponse {
    bool Succeeded = false;
    std::optional<std::string> ErrorMessage;
    std::optional<WithdrawPendingDTO> withdrawData;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Succeeded", &RequestWithdrawResponse::Succeeded},
                          JsonMember{"ErrorMessage", &RequestWithdrawResponse::ErrorMessage},
                          JsonMember{"withdrawData", &RequestWithdrawResponse::withdrawData}};
    }
};

} // namespace pirrowick::server
