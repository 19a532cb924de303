/*
 * Carries a quote of the whole balance as four amounts and three availability flags, with the
 * table that maps them to JSON names. WithdrawDesk::quotes fills it.
 */
#pragma once

#include "platform/types/Json.hpp"

#include <tuple>

namespace pirrowick::server {

/// What the player's balance would pay out now, per destination, and which destinations are offered.
struct WithdrawPriceResponse {
    bool Succeeded = false;
    // Amounts are net of the destination's fee. One can be above zero while its flag is false, as
    // when the destination is switched off.
    engine::Decimal CreditsToETH;
    engine::Decimal CreditsToUSDT;
    engine::Decimal CreditsToBTC;
    engine::Decimal CreditsToUSDPaypal;
    // Covers ETH and USDT together, so it is true only when both amounts are above zero.
    bool isBlockchainAvailable = false;
    bool isPaypalAvailable = false;
    bool isCoinbaseAvailable = false;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        using R = WithdrawPriceResponse;
        return std::tuple{JsonMember{"Succeeded", &R::Succeeded},
                          JsonMember{"CreditsToETH", &R::CreditsToETH},
                          JsonMember{"CreditsToUSDT", &R::CreditsToUSDT},
                          JsonMember{"CreditsToBTC", &R::CreditsToBTC},
                          JsonMember{"CreditsToUSDPaypal", &R::CreditsToUSDPaypal},
                          JsonMember{"isBlockchainAvailable", &R::isBlockchainAvailable},
                          JsonMember{"isPaypalAvailable", &R::isPaypalAvailable},
                          JsonMember{"isCoinbaseAvailable", &R::isCoinbaseAvailable}};
    }
};

} // namespace pirrowick::server
