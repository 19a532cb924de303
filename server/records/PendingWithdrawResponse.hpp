#pragma once

#include "platform/types/Json.hpp"
#include "server/records/WithdrawPendingDTO.hpp"

#include <optional>
#include <tuple>

namespace pirrowick::server {

/// The player's pending cash-out; `Succeeded` is true only when there is one.
struct PendingWithdrawResponse {
    bool Succeeded = false;
    std::optional<WithdrawPendingDTO> pendingWithdraw;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Succeeded", &PendingWithdrawResponse::Succeeded},
                          JsonMember{"pendingWithdraw", &PendingWithdrawResponse::pendingWithdraw}};
    }
};

} // namespace pirrowick::server
