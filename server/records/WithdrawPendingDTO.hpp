#pragma once

#include "platform/types/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace pirrowick::server {

/// A cash-out the back-end has accepted and not yet finished.
struct WithdrawPendingDTO {
    /// Points cashed out.
    std::int32_t TotalCredits = 0;
    /// "Coinbase", "PayPal" or "Blockchain".
    std::optional<std::string> WithdrawType;
    bool isFlagged = false;
    bool isSent = false;
    bool isVerified = false;
    std::optional<std::string> FlagMessage;
    std::optional<std::string> ErrorMessage;
    std::optional<std::string> WalletAddressOrEmail;
    /// Empty until the payment is made.
    std::optional<std::string> TransactionID;
    /// Date of the request, formatted for display.
    std::optional<std::string> Date;
    /// Currency code.
    std::optional<std::string> Type;
    /// The estimated payout, in the currency of `Type`.
    engine::Decimal EstimatedCost;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        using D = WithdrawPendingDTO;
        return std::tuple{JsonMember{"TotalCredits", &D::TotalCredits},
                          JsonMember{"WithdrawType", &D::WithdrawType},
                          JsonMember{"isFlagged", &D::isFlagged},
                          JsonMember{"isSent", &D::isSent},
                          JsonMember{"isVerified", &D::isVerified},
                          JsonMember{"FlagMessage", &D::FlagMessage},
                          JsonMember{"ErrorMessage", &D::ErrorMessage},
                          JsonMember{"WalletAddressOrEmail", &D::WalletAddressOrEmail},
                          JsonMember{"TransactionID", &D::TransactionID},
                          JsonMember{"Date", &D::Date},
                          JsonMember{"Type", &D::Type},
                          JsonMember{"EstimatedCost", &D::EstimatedCost}};
    }
};

} // namespace pirrowick::server
