#pragma once

#include "platform/types/Json.hpp"
#include "server/records/WithdrawData.hpp"

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

namespace pirrowick::server {

/// The player's finished cash-outs (newest first) and their number. The count-only call leaves
/// `Withdraws` null.
struct WithdrawHistoryResponse {
    bool Succeeded = false;
    std::optional<std::vector<WithdrawData>> Withdraws;
    std::int32_t TotalWithdraws = 0;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Succeeded", &WithdrawHistoryResponse::Succeeded},
                          JsonMember{"Withdraws", &WithdrawHistoryResponse::Withdraws},
                          JsonMember{"TotalWithdraws", &WithdrawHistoryResponse::TotalWithdraws}};
    }
};

} // namespace pirrowick::server
