/*
 * Prices an account's points per destination and keeps its cash-outs as rows of `withdraws`, which
 * start as 'pending' and may later be marked 'paid'. Pricing loads the fee and rate tables once
 * and turns points into net amounts; quotes reports them, while request also uses them to decide
 * and to fill the row it inserts. The calls that read `withdraws` run settleDue first, so they see
 * rows that have just come due as finished. Amounts are computed as Decimal and stored as text,
 * then parsed again when a record is built.
 */
#include "server/WithdrawDesk.hpp"

#include "economy/StringUtils.hpp"
#include "platform/Log.hpp"
#include "server/AccountStore.hpp"
#include "server/CatalogueStore.hpp"
#include "server/Database.hpp"
#include "server/SecureRandom.hpp"
#include "server/records/Currency.hpp"
#include "server/records/WithdrawType.hpp"

#include <cstdio>
#include <limits>
#include <map>
#include <optional>

namespace pirrowick::server {
namespace {

using engine::Decimal;

// One row of `withdraw_methods`. The default, with `available` false, stands in for a destination
// that has no usable row, so it is never offered.
struct Method {
    bool available = false;
    Decimal feeUsd;
};

// What the balance pays out now, per destination.
struct Quote {
    // Amounts are already net of the fee and rounded down. Zero means there is nothing to pay: no
    // points, no rate, or a fee that uses up the balance.
    Decimal paypalUsd;
    Decimal coinbaseBtc;
    Decimal blockchainEth;
    Decimal blockchainUsdt;
    bool paypal = false;
    bool coinbase = false;
    bool blockchain = false;
};

// Built by repeated multiplication, so the scale stays a Decimal: n = 2 gives 100, and n = 0 gives
// 1.
Decimal powerOfTen(int n) {
    Decimal d(1);
    for (int i = 0; i < n; ++i) {
        d *= Decimal(10);
    }
    return d;
}

// Rounded down to `decimals`; nothing below zero.
Decimal floorTo(const Decimal& x, int decimals) {
    if (x.isNegative() || x.isZero()) {
        return Decimal(0);
    }
    // Shifts the wanted digits left of the point, cuts the rest and shifts back: 1.239 to 2
    // decimals becomes 123.9, then 123, then 1.23.
    const Decimal scale = powerOfTen(decimals);
    return (x * scale).truncate() / scale;
}

std::optional<Decimal> readDecimal(const std::string& text) {
    return Decimal::tryParse(text);
}

// PayPal goes only with USD, Coinbase only with BTC, and Blockchain with either ETH or USDT.
// request relies on this when it later picks the payout from the type.
bool pairs(WithdrawType type, Currency currency) {
    switch (type) {
    case WithdrawType::PayPal:
        return currency == Currency::USD;
    case WithdrawType::Coinbase:
        return currency == Currency::BTC;
    case WithdrawType::Blockchain:
        return currency == Currency::ETH || currency == Currency::USDT;
    }
    return false;
}

// The records carry 32-bit counts while the database gives 64-bit ones, so a larger value is
// capped instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t toInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
}

// A snapshot of fees and rates taken at construction. Results from one instance agree with each
// other, and a new instance is needed to see changed tables.
class Pricing {
public:
    explicit Pricing(Database& db) {
        Statement m = db.prepare("SELECT withdraw_type, available, fee_usd FROM withdraw_methods");
        while (m.step()) {
            const auto type = parseWithdrawType(m.text(0));
            const auto fee = readDecimal(m.text(2));
            // A row with an unknown type or an unreadable fee is skipped, which leaves that
            // destination unavailable rather than free of charge.
            if (type && fee) {
                m_methods[*type] = Method{m.integer(1) != 0, *fee};
            }
        }
        Statement r = db.prepare("SELECT currency, usd_per_unit FROM exchange_rates");
        while (r.step()) {
            const auto currency = parseCurrency(r.text(0));
            const auto rate = readDecimal(r.text(1));
            // convert divides by the rate, so zero and negative rates are kept out of the map and
            // count as unknown.
            if (currency && rate && !rate->isNegative() && !rate->isZero()) {
                m_rates[*currency] = *rate;
            }
        }
    }

    Method method(WithdrawType type) const {
        const auto it = m_methods.find(type);
        return it == m_methods.end() ? Method{} : it->second;
    }

    // `amountUsd` in `currency`, rounded down; nothing when no rate is known.
    std::optional<Decimal> convert(const Decimal& amountUsd, Currency currency) const {
        const auto it = m_rates.find(currency);
        if (it == m_rates.end()) {
            return std::nullopt;
        }
        // Dollar-like currencies are cut to cents, ETH and BTC to 8 decimals. With 2.25 dollars
        // and 64000 dollars per BTC, 0.00003515625 becomes 0.00003515.
        const int decimals = currency == Currency::USD || currency == Currency::USDT ? 2 : 8;
        return floorTo(amountUsd / it->second, decimals);
    }

    // Example: 25000 points at 10000 points per dollar are 2.5 dollars; a fee of 0.25 leaves 2.25,
    // which at 2000 dollars per ETH is 0.001125 ETH.
    Quote quote(std::int64_t points, const Decimal& pointsPerUsd) const {
        Quote q;
        // Guards the division below. A game without a rate arrives here as zero and yields a quote
        // with nothing offered.
        if (points <= 0 || pointsPerUsd.isNegative() || pointsPerUsd.isZero()) {
            return q;
        }
        const Decimal usd = Decimal(points) / pointsPerUsd;
        // May be negative when the fee exceeds the balance, such as 1.00 less 1.50; floorTo then
        // turns it into zero.
        const auto net = [&](WithdrawType t) { return usd - method(t).feeUsd; };
        // USD goes through the rate table like the others, so PayPal needs a USD row there to be
        // offered.
        q.paypalUsd = convert(net(WithdrawType::PayPal), Currency::USD).value_or(Decimal(0));
        q.coinbaseBtc = convert(net(WithdrawType::Coinbase), Currency::BTC).value_or(Decimal(0));
        q.blockchainEth = convert(net(WithdrawType::Blockchain), Currency::ETH).value_or(Decimal(0));
        q.blockchainUsdt = convert(net(WithdrawType::Blockchain), Currency::USDT).value_or(Decimal(0));
        q.paypal = method(WithdrawType::PayPal).available && !q.paypalUsd.isZero();
        q.coinbase = method(WithdrawType::Coinbase).available && !q.coinbaseBtc.isZero();
        // Both currencies share one flag, so Blockchain is offered only when ETH and USDT each
        // have a rate and a non-zero payout.
        q.blockchain = method(WithdrawType::Blockchain).available && !q.blockchainEth.isZero() &&
                       !q.blockchainUsdt.isZero();
        return q;
    }

private:
    std::map<WithdrawType, Method> m_methods;
    std::map<Currency, Decimal> m_rates;
};

// Zero stands for a game with no settings, which Pricing::quote treats as having no price.
Decimal pointsPerUsd(CatalogueStore& catalogue, const std::string& gameId) {
    const auto settings = catalogue.settings(gameId);
    return settings ? settings->PointsExchangeRateUSD : Decimal(0);
}

} // namespace

std::string WithdrawDesk::displayDate(engine::DateTime t) {
    char text[32];
    // The buffer has room to spare: the form with a four-digit year takes 20 characters and the
    // terminating null.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d UTC", t.year(), t.month(), t.day(), t.hour(),
                  t.minute());
    return text;
}

// Does nothing unless settleAfter is positive. Otherwise it covers the due rows of all accounts,
// not just the caller's.
void WithdrawDesk::settleDue(engine::DateTime now) {
    if (m_rules.settleAfter.count() <= 0) {
        return;
    }
    Statement due = m_db.prepare(
        "SELECT id, withdraw_type FROM withdraws WHERE status = 'pending' AND requested_at <= ?1");
    // The cutoff is inclusive: with settleAfter at 60 seconds and now at 12:00:00, rows requested
    // at 11:59:00 or earlier are due.
    due.bind(1, (now - m_rules.settleAfter).ticks());
    // The due rows are collected first, so the updates do not change the table while the select is
    // still stepping through it.
    std::vector<std::pair<std::int64_t, std::string>> ids;
    while (due.step()) {
        ids.emplace_back(due.integer(0), due.text(1));
    }
    for (const auto& [id, type] : ids) {
        const std::string tx =
            type == "Blockchain" ? "0x" + SecureRandom::hex(32) : "DEV-" + SecureRandom::hex(8);
        m_db.prepare(
                "UPDATE withdraws SET status = 'paid', transaction_id = ?1, finished_at = ?2 WHERE id = ?3")
            .bind(1, tx)
            .bind(2, now.ticks())
            .bind(3, id)
            .run();
        engine::Log::debug("development cash-out " + std::to_string(id) + " marked paid");
    }
}

// The time is unused, because a quote depends only on the balance and the current tables and reads
// no cash-out rows.
WithdrawPriceResponse WithdrawDesk::quotes(const Account& account, const std::string& gameId,
                                           engine::DateTime) {
    const Quote q = Pricing(m_db).quote(account.gamePoints, pointsPerUsd(m_catalogue, gameId));
    WithdrawPriceResponse r;
    r.Succeeded = true;
    r.CreditsToETH = q.blockchainEth;
    r.CreditsToUSDT = q.blockchainUsdt;
    r.CreditsToBTC = q.coinbaseBtc;
    r.CreditsToUSDPaypal = q.paypalUsd;
    r.isBlockchainAvailable = q.blockchain;
    r.isPaypalAvailable = q.paypal;
    r.isCoinbaseAvailable = q.coinbase;
    return r;
}

PendingWithdrawResponse WithdrawDesk::pending(const Account& account, engine::DateTime now) {
    settleDue(now);
    Statement st = m_db.prepare("SELECT credits, withdraw_type, destination, transaction_id, requested_at, "
                                "currency, cost_usd FROM withdraws "
                                "WHERE user_id = ?1 AND status = 'pending' ORDER BY id DESC LIMIT 1");
    st.bind(1, account.id);
    PendingWithdrawResponse r;
    // With no pending row the default record goes back, with Succeeded false and no error code.
    if (!st.step()) {
        return r;
    }
    WithdrawPendingDTO p;
    p.TotalCredits = toInt32(st.integer(0));
    p.WithdrawType = st.text(1);
    p.isVerified = true;
    p.WalletAddressOrEmail = st.text(2);
    p.TransactionID = st.text(3);
    p.Date = displayDate(engine::DateTime::fromTicks(st.integer(4)));
    p.Type = st.text(5);
    p.EstimatedCost = readDecimal(st.text(6)).value_or(Decimal(0));
    r.Succeeded = true;
    r.pendingWithdraw = std::move(p);
    return r;
}

// Takes every status other than 'pending', and a row counts as succeeded only if it is 'paid'. The
// date is the finishing time, or the request time where none is stored.
WithdrawHistoryResponse WithdrawDesk::history(const Account& account, bool withList, engine::DateTime now) {
    settleDue(now);
    WithdrawHistoryResponse r;
    r.Succeeded = true;
    Statement st = m_db.prepare("SELECT credits, withdraw_type, status, destination, transaction_id, "
                                "COALESCE(finished_at, requested_at), "
                                "currency, cost_usd, payout FROM withdraws WHERE user_id = ?1 AND status <> "
                                "'pending' ORDER BY id DESC");
    st.bind(1, account.id);
    std::vector<WithdrawData> list;
    while (st.step()) {
        WithdrawData d;
        d.AmountCredits = toInt32(st.integer(0));
        d.WithdrawType = st.text(1);
        d.isSucceded = st.text(2) == "paid";
        d.WalletAddressOrEmail = st.text(3);
        d.TransactionID = st.text(4);
        d.Date = displayDate(engine::DateTime::fromTicks(st.integer(5)));
        d.Type = st.text(6);
        d.Cost = readDecimal(st.text(7)).value_or(Decimal(0)).toDouble();
        d.Payout = readDecimal(st.text(8)).value_or(Decimal(0));
        list.push_back(std::move(d));
    }
    // The count comes from the rows read, so they are loaded even when the caller wants only the
    // number.
    r.TotalWithdraws = static_cast<std::int32_t>(list.size());
    if (withList) {
        r.Withdraws = std::move(list);
    }
    return r;
}

// The order of the checks decides which code a caller gets when several apply: a malformed address
// is reported before a low balance. Nothing is inserted and no points are taken until all of them
// pass.
RequestWithdrawResponse WithdrawDesk::request(const Account& account, const std::string& gameId,
                                              const RequestWithdrawData& in, engine::DateTime now) {
    const auto fail = [](const char* code) {
        RequestWithdrawResponse r;
        r.ErrorMessage = code;
        return r;
    };
    const auto type = parseWithdrawType(in.WithdrawType.value_or(""));
    const auto currency = parseCurrency(in.Currency.value_or(""));
    if (!type || !currency || !pairs(*type, *currency)) {
        return fail("WITHDRAW.ERROR.INVALIDREQUEST");
    }
    const std::string destination = in.WalletAddressOrEmail.value_or("");
    const bool wellFormed = *type == WithdrawType::Blockchain ? StringUtils::IsValidERC20Wallet(destination)
                                                              : StringUtils::IsValidEmail(destination);
    if (!wellFormed) {
        return fail("WITHDRAW.ERROR.INVALIDDESTINATION");
    }
    // Must come before the two pending checks, or a cash-out that is already due would still block
    // a new one.
    settleDue(now);
    Statement sameWallet =
        m_db.prepare("SELECT 1 FROM withdraws WHERE destination = ?1 AND status = 'pending' LIMIT 1");
    // No user filter here, so an account repeating its own pending address gets this code rather
    // than PENDINGEXISTS.
    sameWallet.bind(1, destination);
    if (sameWallet.step()) {
        return fail("WITHDRAW.ERROR.ALREADYTOTHATWALLET");
    }
    Statement ownPending =
        m_db.prepare("SELECT 1 FROM withdraws WHERE user_id = ?1 AND status = 'pending' LIMIT 1");
    ownPending.bind(1, account.id);
    if (ownPending.step()) {
        return fail("WITHDRAW.ERROR.PENDINGEXISTS");
    }
    if (account.gamePoints < m_rules.minimumPoints) {
        return fail("WITHDRAW.ERROR.NOFUNDS");
    }
    // Either a confirmed email or two sign-in methods is enough.
    if (!account.emailConfirmed && account.signInMethodCount() < 2) {
        return fail("WITHDRAW.ACCOUNT.NOTVERIFIED");
    }
    const Pricing pricing(m_db);
    const Quote q = pricing.quote(account.gamePoints, pointsPerUsd(m_catalogue, gameId));
    Decimal payout;
    bool offered = false;
    switch (*type) {
    case WithdrawType::PayPal:
        payout = q.paypalUsd;
        offered = q.paypal;
        break;
    case WithdrawType::Coinbase:
        payout = q.coinbaseBtc;
        offered = q.coinbase;
        break;
    case WithdrawType::Blockchain:
        // pairs has already limited Blockchain to ETH and USDT, so anything but ETH is USDT here.
        payout = *currency == Currency::ETH ? q.blockchainEth : q.blockchainUsdt;
        offered = q.blockchain;
        break;
    }
    if (!offered) {
        return fail("WITHDRAW.ERROR.METHODUNAVAILABLE");
    }
    const Decimal fee = pricing.method(*type).feeUsd;
    // Payout and fee are fixed in the row at this moment, so later changes to rates or fees do not
    // alter an accepted cash-out.
    m_db.prepare("INSERT INTO withdraws (user_id, credits, withdraw_type, currency, destination, payout, "
                 "cost_usd, "
                 "status, requested_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'pending', ?8)")
        .bind(1, account.id)
        .bind(2, account.gamePoints)
        .bind(3, withdrawTypeName(*type))
        .bind(4, currencyName(*currency))
        .bind(5, destination)
        .bind(6, payout.toString())
        .bind(7, fee.toString())
        .bind(8, now.ticks())
        .run();
    // Belongs with the insert in one transaction: if only the insert were kept, the same points
    // could be cashed out again.
    m_accounts.setPoints(account.id, 0);
    engine::Log::debug("cash-out of " + std::to_string(account.gamePoints) + " points requested (" +
                       std::string(withdrawTypeName(*type)) + ")");

    RequestWithdrawResponse r;
    r.Succeeded = true;
    WithdrawPendingDTO p;
    p.TotalCredits = toInt32(account.gamePoints);
    p.WithdrawType = std::string(withdrawTypeName(*type));
    p.isVerified = true;
    p.WalletAddressOrEmail = destination;
    p.TransactionID = "";
    p.Date = displayDate(now);
    p.Type = std::string(currencyName(*currency));
    p.EstimatedCost = fee;
    r.withdrawData = std::move(p);
    return r;
}

} // namespace pirrowick::server
