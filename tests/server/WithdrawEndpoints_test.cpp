/*
 * Runs cash-outs end to end through the server's JSON endpoints: quotes, requests, the pending
 * entry and the history it settles into. A test first signs an account in and registers points for
 * it, then posts or reads as that user, so the latest sign-in decides whose balance a call
 * touches. Settlement is reached by advancing the backend's clock rather than by waiting. Refusals
 * are checked by their error code.
 */
#include "ServerFixture.hpp"
#include "economy/PointsSyncDTO.hpp"
#include "economy/UserResponse.hpp"
#include "platform/types/Guid.hpp"
#include "server/records/PendingWithdrawResponse.hpp"
#include "server/records/RequestWithdrawData.hpp"
#include "server/records/RequestWithdrawResponse.hpp"
#include "server/records/WithdrawHistoryResponse.hpp"
#include "server/records/WithdrawPriceResponse.hpp"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace pirrowick::testing {
namespace {

using engine::Decimal;
using server::PendingWithdrawResponse;
using server::RequestWithdrawData;
using server::RequestWithdrawResponse;
using server::WithdrawHistoryResponse;
using server::WithdrawPriceResponse;

const std::string kPassword = "correct horse battery";
const std::string kWallet = "0x52908400098527886E0F7030069857D2E4169EE7";

class WithdrawEndpointsTest : public ServerTest {
protected:
    // A verified account (Google vouches for the address) with `points` from registrations.
    void signInWithPoints(const std::string& subject, const std::string& email, int points) {
        // A failed ASSERT leaves only this helper; the calling test still runs on, without the
        // points it expects.
        ASSERT_TRUE(signInWith("google", devToken("google", subject, email)).Succeeded);
        // Registers the points in posts of at most 400000, each under a fresh SyncGUID: 900000
        // would go as 400000, 400000 and 100000. Zero or less posts nothing.
        while (points > 0) {
            PointsSyncDTO p;
            p.GameId = "qelvaro";
            p.SurveyPoints = std::min(points, 400000);
            p.SyncGUID = engine::Guid::newGuid().toString();
            p.UserEmail = email;
            const auto r = engine::Json::deserialize<UserResponse>(
                call("POST", "api/user/RegisterPoints", engine::Json::serialize(p)).record.value_or("{}"));
            ASSERT_TRUE(r.Succeeded) << r.ErrorMessage.value_or("");
            points -= p.SurveyPoints;
        }
    }

    // A reply without a record is read as an empty object, so the test fails on its expectations
    // and not on an empty optional.
    template <class R> R get(const std::string& path) {
        return engine::Json::deserialize<R>(call("GET", path).record.value_or("{}"));
    }

    RequestWithdrawResponse request(const std::string& type, const std::string& currency,
                                    const std::string& to) {
        // The fields are filled by position as currency, destination, type, which is not the
        // parameter order of this method. All three are strings, so a swap would still compile.
        RequestWithdrawData d{currency, to, type};
        return engine::Json::deserialize<RequestWithdrawResponse>(
            call("POST", "api/withdraw/requestWithdraw", engine::Json::serialize(d)).record.value_or("{}"));
    }
};

// The expected values tell rounding down from rounding to nearest: 0.025 USD would become 0.03 at
// two decimals, and 0.025 / 60000 = 0.000000416... would become 0.00000042 at eight.
TEST_F(WithdrawEndpointsTest, QuotesPriceTheWholeBalanceRoundedDown) {
    signInWithPoints("g-1", "gia@example.com", 25000);
    const auto q = get<WithdrawPriceResponse>("api/withdraw/getWithdrawPriceQuotes");
    ASSERT_TRUE(q.Succeeded);
    // 25000 points at 1000000 points per dollar: 0.025 USD.
    EXPECT_EQ(q.CreditsToUSDPaypal, Decimal::parse("0.02"));
    EXPECT_EQ(q.CreditsToUSDT, Decimal::parse("0.02"));
    EXPECT_EQ(q.CreditsToETH, Decimal::parse("0.00001"));    // 0.025 / 2500
    EXPECT_EQ(q.CreditsToBTC, Decimal::parse("0.00000041")); // 0.025 / 60000, 8 decimals
    EXPECT_TRUE(q.isPaypalAvailable);
    EXPECT_TRUE(q.isCoinbaseAvailable);
    EXPECT_TRUE(q.isBlockchainAvailable);
}

TEST_F(WithdrawEndpointsTest, ADestinationIsNotOfferedWhenItsFeeEatsThePayout) {
    signInWithPoints("g-1", "gia@example.com", 25000);
    // Two different causes must end in the same refusal: Blockchain stays enabled but its 1.50 fee
    // exceeds the 0.025 USD balance, while Coinbase is switched off outright. PayPal is left alone
    // to show that each method is judged separately.
    inStore([](server::Database& db) {
        db.prepare("UPDATE withdraw_methods SET fee_usd = '1.50' WHERE withdraw_type = 'Blockchain'").run();
        db.prepare("UPDATE withdraw_methods SET available = 0 WHERE withdraw_type = 'Coinbase'").run();
        return 0;
    });
    const auto q = get<WithdrawPriceResponse>("api/withdraw/getWithdrawPriceQuotes");
    EXPECT_TRUE(q.isPaypalAvailable);
    EXPECT_FALSE(q.isCoinbaseAvailable);
    EXPECT_FALSE(q.isBlockchainAvailable);
    EXPECT_EQ(q.CreditsToETH, Decimal(0));
    // The request has to repeat the quote's check, since a client can post without having looked
    // at the quotes.
    EXPECT_EQ(request("Blockchain", "ETH", kWallet).ErrorMessage.value_or(""),
              "WITHDRAW.ERROR.METHODUNAVAILABLE");
    EXPECT_EQ(request("Coinbase", "BTC", "gia@example.com").ErrorMessage.value_or(""),
              "WITHDRAW.ERROR.METHODUNAVAILABLE");
}

TEST_F(WithdrawEndpointsTest, ACashOutZeroesTheBalanceStaysPendingAndIsSettledIntoTheHistory) {
    signInWithPoints("g-1", "gia@example.com", 30000);
    // With no cash-out open, the pending endpoint answers Succeeded = false; the same answer after
    // settlement shows that the entry is gone.
    EXPECT_FALSE(get<PendingWithdrawResponse>("api/withdraw/getUserPendingWithdraw").Succeeded);
    EXPECT_EQ(get<WithdrawHistoryResponse>("api/withdraw/getWithdrawHistory").TotalWithdraws, 0);

    const RequestWithdrawResponse r = request("PayPal", "USD", "gia.pays@example.com");
    ASSERT_TRUE(r.Succeeded) << r.ErrorMessage.value_or("");
    ASSERT_TRUE(r.withdrawData.has_value());
    EXPECT_EQ(r.withdrawData->TotalCredits, 30000);
    EXPECT_EQ(r.withdrawData->WithdrawType, "PayPal");
    EXPECT_EQ(r.withdrawData->Type, "USD");
    EXPECT_EQ(r.withdrawData->WalletAddressOrEmail, "gia.pays@example.com");
    EXPECT_EQ(r.withdrawData->TransactionID, "");
    EXPECT_EQ(r.withdrawData->Date, "2024-05-01 08:00 UTC");

    const auto pending = get<PendingWithdrawResponse>("api/withdraw/getUserPendingWithdraw");
    ASSERT_TRUE(pending.Succeeded);
    EXPECT_EQ(pending.pendingWithdraw->TotalCredits, 30000);
    EXPECT_EQ(get<WithdrawPriceResponse>("api/withdraw/getWithdrawPriceQuotes").CreditsToUSDPaypal,
              Decimal(0));
    // The balance is already zero here, yet the code is PENDINGEXISTS and not NOFUNDS, so the open
    // cash-out must be tested before the balance. Another destination does not get round it.
    EXPECT_EQ(request("PayPal", "USD", "other@example.com").ErrorMessage.value_or(""),
              "WITHDRAW.ERROR.PENDINGEXISTS");

    // Development mode settles it after a minute.
    backend().clock().advance(std::chrono::seconds(59));
    EXPECT_TRUE(get<PendingWithdrawResponse>("api/withdraw/getUserPendingWithdraw").Succeeded);
    // This brings the total to exactly 60 seconds. Together with the check at 59 it pins the
    // boundary: the entry is still pending one second before and settled on the minute itself.
    backend().clock().advance(std::chrono::seconds(1));
    EXPECT_FALSE(get<PendingWithdrawResponse>("api/withdraw/getUserPendingWithdraw").Succeeded);
    const auto history = get<WithdrawHistoryResponse>("api/withdraw/getWithdrawHistory");
    ASSERT_TRUE(history.Succeeded);
    EXPECT_EQ(history.TotalWithdraws, 1);
    ASSERT_TRUE(history.Withdraws.has_value());
    ASSERT_EQ(history.Withdraws->size(), 1u);
    const server::WithdrawData& done = history.Withdraws->front();
    EXPECT_TRUE(done.isSucceded);
    EXPECT_EQ(done.Type, "USD");
    // 30000 points at 1000000 per dollar are exactly 0.03 USD, so rounding plays no part in this
    // payout.
    EXPECT_EQ(done.Payout, Decimal::parse("0.03"));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test; a
    // missing id gives npos and fails.
    EXPECT_EQ(done.TransactionID.value_or("").rfind("DEV-", 0), 0u);
    // The count endpoint shares the history's response type but leaves the list unset, which is
    // different from sending an empty list.
    const auto count = get<WithdrawHistoryResponse>("api/withdraw/getWithdrawHistoryCount");
    EXPECT_EQ(count.TotalWithdraws, 1);
    EXPECT_FALSE(count.Withdraws.has_value());
}

TEST_F(WithdrawEndpointsTest, RequestRefusals) {
    // One point below the smallest balance that is accepted; the next account holds exactly 20000
    // and gets through.
    signInWithPoints("g-1", "gia@example.com", 19999);
    EXPECT_EQ(request("PayPal", "USD", "gia@example.com").ErrorMessage.value_or(""),
              "WITHDRAW.ERROR.NOFUNDS");
    signInWithPoints("g-2", "gus@example.com", 20000);
    struct Case {
        std::string type;
        std::string currency;
        std::string to;
        std::string code;
    };
    // The first two rows fail on the type and currency pair: PayPal does not pay BTC, and Cheque
    // is no known type. The last two have a valid pair but a bad destination: a wallet without its
    // 0x prefix, and text that is not an email address.
    const Case cases[] = {
        {"PayPal", "BTC", "gus@example.com", "WITHDRAW.ERROR.INVALIDREQUEST"},
        {"Cheque", "USD", "gus@example.com", "WITHDRAW.ERROR.INVALIDREQUEST"},
        {"Blockchain", "ETH", "52908400098527886E0F7030069857D2E4169EE7",
         "WITHDRAW.ERROR.INVALIDDESTINATION"},
        {"Coinbase", "BTC", "not an email", "WITHDRAW.ERROR.INVALIDDESTINATION"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(request(c.type, c.currency, c.to).ErrorMessage.value_or(""), c.code)
            << c.type << " " << c.to;
    }
    // This success also shows that the refused requests above left nothing pending, or it would be
    // turned away with PENDINGEXISTS.
    ASSERT_TRUE(request("Blockchain", "USDT", kWallet).Succeeded);

    // Someone else's pending cash-out to the same wallet (in other letter case).
    signInWithPoints("g-3", "hal@example.com", 20000);
    std::string lower = kWallet;
    for (char& ch : lower) {
        // The cast to unsigned char is required because std::tolower is undefined for negative
        // values other than EOF.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // The open cash-out is in USDT and this one asks for ETH, so the clash is found by wallet
    // alone, whatever the currency.
    EXPECT_EQ(request("Blockchain", "ETH", lower).ErrorMessage.value_or(""),
              "WITHDRAW.ERROR.ALREADYTOTHATWALLET");
}

TEST_F(WithdrawEndpointsTest, AnEmailAccountMustBeVerifiedOrHaveASecondSignIn) {
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    // The points are posted by hand because signInWithPoints would sign in through Google, and
    // that account would count as verified.
    PointsSyncDTO p;
    p.GameId = "qelvaro";
    p.SurveyPoints = 25000;
    p.SyncGUID = engine::Guid::newGuid().toString();
    p.UserEmail = "ana@example.com";
    ASSERT_NE(call("POST", "api/user/RegisterPoints", engine::Json::serialize(p))
                  .record.value_or("")
                  .find("\"Succeeded\":true"),
              std::string::npos);
    EXPECT_EQ(request("PayPal", "USD", "ana@example.com").ErrorMessage.value_or(""),
              "WITHDRAW.ACCOUNT.NOTVERIFIED");
    // Linking is the only change between the two identical requests, so it alone turns the refusal
    // into a success.
    ASSERT_TRUE(link("facebook", devToken("facebook", "f-ana", "ana@example.com")).Succeeded);
    EXPECT_TRUE(request("PayPal", "USD", "ana@example.com").Succeeded);
}

} // namespace
} // namespace pirrowick::testing
