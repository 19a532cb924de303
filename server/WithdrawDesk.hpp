#pragma once

#include "platform/types/DateTime.hpp"
#include "server/Account.hpp"
#include "server/records/PendingWithdrawResponse.hpp"
#include "server/records/RequestWithdrawData.hpp"
#include "server/records/RequestWithdrawResponse.hpp"
#include "server/records/WithdrawHistoryResponse.hpp"
#include "server/records/WithdrawPriceResponse.hpp"

#include <chrono>
#include <string>

namespace pirrowick::server {

class AccountStore;
class CatalogueStore;
class Database;

/// Cash-outs of the whole balance, priced from the game's points-per-dollar rate, the fee of each
/// destination and the reference exchange rates (tables `withdraw_methods`, `exchange_rates`):
/// US dollars = points / `PointsExchangeRateUSD`; each destination pays that less its fee, in its
/// currency, rounded down (USD and USDT to cents, ETH and BTC to 8 decimals). A destination is
/// offered when it is switched on and pays more than nothing.
///
/// A request needs at least `minimumPoints` ("WITHDRAW.ERROR.NOFUNDS"), a verified email or a second
/// sign-in method ("WITHDRAW.ACCOUNT.NOTVERIFIED"), no pending cash-out to the same address by anyone
/// ("WITHDRAW.ERROR.ALREADYTOTHATWALLET") nor of the same account ("WITHDRAW.ERROR.PENDINGEXISTS"),
/// a matching destination and currency ("WITHDRAW.ERROR.INVALIDREQUEST"), a well-formed address
/// ("WITHDRAW.ERROR.INVALIDDESTINATION") and an offered destination ("WITHDRAW.ERROR.METHODUNAVAILABLE").
/// It zeroes the balance and becomes the account's pending cash-out.
///
/// No money moves here. With `settleAfter` above zero (development), a pending cash-out is marked
/// paid with a made-up transaction id once it is that old; it then joins the history.
/// Runs inside the caller's transaction.
class WithdrawDesk final {
public:
    struct Rules {
        int minimumPoints = 20000;
        std::chrono::seconds settleAfter{0};
    };

    WithdrawDesk(Database& db, AccountStore& accounts, CatalogueStore& catalogue, Rules rules)
        : m_db(db), m_accounts(accounts), m_catalogue(catalogue), m_rules(rules) {}

    /// `gameId`: the game of the session, whose rate prices the points.
    WithdrawPriceResponse quotes(const Account& account, const std::string& gameId, engine::DateTime now);
    PendingWithdrawResponse pending(const Account& account, engine::DateTime now);
    /// Finished cash-outs, newest first; `withList` false gives the count only.
    WithdrawHistoryResponse history(const Account& account, bool withList, engine::DateTime now);
    RequestWithdrawResponse request(const Account& account, const std::string& gameId,
                                    const RequestWithdrawData& request, engine::DateTime now);

    /// The display form of a date-time in the records: "2024-05-01 08:30 UTC".
    static std::string displayDate(engine::DateTime time);

private:
    void settleDue(engine::DateTime now);

    Database& m_db;
    AccountStore& m_accounts;
    CatalogueStore& m_catalogue;
    Rules m_rules;
};

} // namespace pirrowick::server
