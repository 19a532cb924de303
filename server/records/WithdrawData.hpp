#pragma once

#include "platform/types/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace pirrowick::server {

/// One finished cash-out in the history.
struct WithdrawData {
    /// Points cashed out.
    std::int32_t AmountCredits = 0;
    /// "Coinbase", "PayPal" or "Blockchain".
    std::optional<std::string> WithdrawType;
    /// The payment was completed (else it failed).
    bool isSucceded = false;
    std::optional<std::string> WalletAddressOrEmail;
    std::optional<std::string> TransactionID;
    /// Formatted for display.
    std::optional<std::string> Date;
    /// Currency code: "BTC", "USD", "ETH" or "USDT".
    std::optional<std::string> Type;
    /// What the payment cost the back-end, in US dollars.
    double Cost = 0.0;
    /// Amount paid out, in the currency of `Type`.
    engine::Decimal Payout;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        using D = WithdrawData;
        return std::tuple{JsonMember{"AmountCredits", &D::AmountCredits},
                          JsonMember{"WithdrawType", &D::WithdrawType},
                          JsonMember{"isSucceded", &D::isSucceded},
                          JsonMember{"WalletAddressOrEmail", &D::WalletAddressOrEmail},
                          JsonMember{"TransactionID", &D::TransactionID},
                          JsonMember{"Date", &D::Date},
                          JsonMember{"Type", &D::Type},
                          JsonMember{"Cost", &D::Cost},
                          JsonMember{"Payout", &D::Payout}};
    }
};

} // namespace pirrowick::server
