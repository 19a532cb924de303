#pragma once

#include "platform/types/Json.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace pirrowick::server {

/// The cash-out request body. It names no amount: the whole balance is cashed out.
struct RequestWithdrawData {
    /// Name of the currency ("BTC", "USD", "ETH", "USDT").
    std::optional<std::string> Currency;
    /// The email address (PayPal, Coinbase) or the wallet address (Blockchain).
    std::optional<std::string> WalletAddressOrEmail;
    /// Name of the destination kind ("Coinbase", "PayPal", "Blockchain").
    std::optional<std::string> WithdrawType;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"Currency", &RequestWithdrawData::Currency},
                          JsonMember{"WalletAddressOrEmail", &RequestWithdrawData::WalletAddressOrEmail},
                          JsonMember{"WithdrawType", &RequestWithdrawData::WithdrawType}};
    }
};

} // namespace pirrowick::server
