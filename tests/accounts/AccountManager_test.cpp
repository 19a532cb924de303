/*
 * Checks what AccountManager keeps between calls: the account, energy, batches of points and the
 * dates of bonus screens. Its methods are static, so the tests act on shared state, partly in the
 * stored prefs and partly in the current run. Calling resetRunState in the middle of a test plays
 * the start of a new run, where the account is still stored but the session is not signed in. Time
 * moves by clock.advance, which lets the tests hit limits of energy and dates to the second.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "accounts/AccountManager.hpp"
#include "backend/EncryptedSave.hpp"
#include "economy/GameSettings.hpp"
#include "economy/ManualClock.hpp"
#include "economy/StoreFixture.hpp"
#include "platform/Log.hpp"
#include "platform/types/Guid.hpp"

namespace pirrowick {
namespace {

using engine::DateTime;
using namespace std::chrono_literals;

// The date is the energy recharge time, three hours after the start of the fixture's clock. Tests
// pass their own energy and points height where they must tell this data from other sources.
User account(const char* email, int energy = 12, int pointsHeight = 5) {
    User u;
    u.Email = email;
    u.Username = "player_1";
    u.gameData = GameUserData{energy, pointsHeight, DateTime::fromParts(2024, 1, 1, 3, 0, 0), false};
    return u;
}

// Settings with small caps: 100 offline and 1000 pending points.
void smallCaps() {
    // Initialize takes its values by position, so a default-built object supplies the ones that
    // these tests leave alone.
    const GameSettings d;
    GameSettings::Initialize(d.Mediation, d.IsDisabled, d.PointsExchangeRateUSD, d.DEFAULT_eCPM, d.PangleDefaultECPM,
                             d.MAX_ACCEPTED_eCPM, d.MIN_REWARD, d.REWARDED_EARNINGS_TO_POINTS,
                             d.INTERSTITIAL_EARNINGS_TO_POINTS, d.MAX_POINTS_PER_UPDATE, 100, 1000, 1,
                             d.RequiredAndroidVersion, d.RequirediOSVersion, d.iOSVersionInReview, d.UseAads);
}

class AccountManagerTest : public testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // The run state outlives the fixture object, so it is reset at both ends of a test; a
        // sign-in left over from one test would make the next one start signed in.
        AccountManager::resetRunState();
    }
    void TearDown() override {
        AccountManager::resetRunState();
        StoreFixture::TearDown();
    }

    ManualClock clock{DateTime::fromParts(2024, 1, 1)};
};

TEST_F(AccountManagerTest, AFreshInstallIsAGuestWithFullEnergyNothingStored) {
    EXPECT_TRUE(AccountManager::isGuest());
    EXPECT_FALSE(AccountManager::hasLocalAccountData());
    EXPECT_FALSE(AccountManager::HasActiveSessionSignIn());
    EXPECT_FALSE(AccountManager::GetAccount().has_value());
    EXPECT_EQ(AccountManager::GetEnergy(), 20);
    EXPECT_TRUE(AccountManager::HasEnergy());
    EXPECT_EQ(AccountManager::GetEnergySecondsToRecharge(), 6 * 3600);
    // Comes last so that it covers the reads above: 20 energy and six hours must be given as
    // defaults without being written.
    EXPECT_EQ(prefs.size(), 0u);
}

TEST_F(AccountManagerTest, SetAccountStoresTheAccountWithItsProviderAndGameData) {
    // The account itself carries 12 and 5, so the 3 and 9 expected below can only come from the
    // separate game data.
    AccountManager::SetAccount(account("ana@example.com"), "google", GameUserData{3, 9, {}, false});
    EXPECT_TRUE(AccountManager::HasActiveSessionSignIn());
    EXPECT_FALSE(AccountManager::isGuest());
    const auto stored = AccountManager::GetAccount();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->currentLoginProvider, "google");
    EXPECT_EQ(stored->gameData->EnergyCount, 3);
    EXPECT_EQ(stored->gameData->PointsHeight, 9);
    EXPECT_EQ(raw("saved_account").find("ana@example.com"), std::string::npos) << "kept enciphered";

    // without game data the account's own is kept
    AccountManager::RemoveAccount();
    // Takes effect because the first account was removed just before; SetAccount leaves a readable
    // stored account in place.
    AccountManager::SetAccount(account("bo@example.com", 11), "email", std::nullopt);
    EXPECT_EQ(AccountManager::GetAccount()->gameData->EnergyCount, 11);
}

TEST_F(AccountManagerTest, SetAccountNeverOverwritesAStoredAccount) {
    AccountManager::SetAccount(account("ana@example.com"), "google", std::nullopt);
    AccountManager::resetRunState(); // next run, before the silent sign-in
    AccountManager::SetAccount(account("eve@example.com"), "email", std::nullopt);
    EXPECT_EQ(AccountManager::GetAccount()->Email, "ana@example.com");
    // A refused account must not open a session either, or the run would count as signed in on the
    // data of another player.
    EXPECT_FALSE(AccountManager::HasActiveSessionSignIn());

    AccountManager::SetAccount(std::nullopt, "email", std::nullopt);
    EXPECT_EQ(AccountManager::GetAccount()->Email, "ana@example.com");
}

TEST_F(AccountManagerTest, UpdateAccountOnlyForTheSameEmail) {
    AccountManager::SetAccount(account("ana@example.com", 12, 5), "facebook", std::nullopt);
    AccountManager::resetRunState();

    User returning = account("Ana@example.com");
    returning.GamePoints = 777;
    AccountManager::UpdateAccount(returning, std::nullopt);
    EXPECT_EQ(AccountManager::GetAccount()->GamePoints, 0) << "emails compare exactly";
    EXPECT_FALSE(AccountManager::HasActiveSessionSignIn());

    returning.Email = "ana@example.com";
    // Game data is emptied and the provider changed to show which side wins each field: the 777
    // points are taken from the update, while the provider and the energy of 12 stay as stored.
    returning.gameData.reset();
    returning.currentLoginProvider = "email";
    AccountManager::UpdateAccount(returning, std::nullopt);
    const auto stored = AccountManager::GetAccount();
    EXPECT_EQ(stored->GamePoints, 777);
    EXPECT_EQ(stored->currentLoginProvider, "facebook");
    EXPECT_EQ(stored->gameData->EnergyCount, 12) << "the stored game data stays";
    EXPECT_TRUE(AccountManager::HasActiveSessionSignIn());

    // Game data given as the second argument does replace the stored data, so the energy goes from
    // 12 to 2.
    AccountManager::UpdateAccount(returning, GameUserData{2, 6, {}, false});
    EXPECT_EQ(AccountManager::GetAccount()->gameData->EnergyCount, 2);
}

TEST_F(AccountManagerTest, UpdateAccountWithoutAStoredAccountDoesNothing) {
    AccountManager::UpdateAccount(account("ana@example.com"), std::nullopt);
    EXPECT_TRUE(AccountManager::isGuest());
    EXPECT_FALSE(AccountManager::HasActiveSessionSignIn());
}

TEST_F(AccountManagerTest, RemoveAccountLeavesAGuestWithTheAccountsEnergy) {
    AccountManager::SetAccount(account("ana@example.com", 3), "email", std::nullopt);
    // Gives the removal something to clear; without these calls the checks for absent keys would
    // also pass for keys that were never written.
    AccountManager::UpdatePendingPoints(40, false);
    AccountManager::UpdateLocalPoints(10, false);
    AccountManager::SetBonusPopInShownDate();
    AccountManager::SetDontShowBonusPopInAgain();
    AccountManager::SetSeenIntroMenu();

    AccountManager::RemoveAccount();
    EXPECT_TRUE(AccountManager::isGuest());
    EXPECT_FALSE(AccountManager::HasActiveSessionSignIn());
    // The 3 differs from the default of 20, which shows that the guest takes over the account's
    // energy and does not start afresh.
    EXPECT_EQ(AccountManager::GetEnergy(), 3);
    for (const char* gone : {"saved_account", "pendingPoints", "localPoints", "can_show_bonus_popin",
                             "last_popin_bonus_shown"}) {
        EXPECT_FALSE(EncryptedSave::hasKey(gone)) << gone;
    }
    EXPECT_TRUE(AccountManager::HasSeenIntroMenu()) << "the intro menu stays seen";
}

TEST_F(AccountManagerTest, EnergyIsSpentNeverBelowZeroAndRefilledInSixHours) {
    // Half a second is added to show that the remaining time is given in whole seconds: 90.5 reads
    // as 90.
    AccountManager::UpdateEnergy(GameUserData{1, 0, clock.now() + 90500ms, false});
    EXPECT_EQ(AccountManager::GetEnergySecondsToRecharge(), 90);
    AccountManager::UseEnergy();
    EXPECT_EQ(AccountManager::GetEnergy(), 0);
    EXPECT_FALSE(AccountManager::HasEnergy());
    AccountManager::UseEnergy();
    EXPECT_EQ(AccountManager::GetEnergy(), 0);

    clock.advance(91s);
    // The recharge time is now half a second in the past. The result must be -1, since 0 would not
    // tell a passed time from one that is just being reached.
    EXPECT_EQ(AccountManager::GetEnergySecondsToRecharge(), -1);

    // Passing no data is the refill: energy goes back to 20, and the next recharge lies six hours
    // after the advanced clock.
    AccountManager::UpdateEnergy(std::nullopt);
    EXPECT_EQ(AccountManager::GetEnergy(), 20);
    EXPECT_EQ(AccountManager::GetEnergySecondsToRecharge(), 6 * 3600);
}

TEST_F(AccountManagerTest, SignedInEnergyGoesToTheAccountKeepingItsPointsHeight) {
    AccountManager::SetAccount(account("ana@example.com", 5, 41), "email", std::nullopt);
    // The points height of 0 passed here must not reach the account, where 41 has to survive; the
    // energy of 9 is taken.
    AccountManager::UpdateEnergy(GameUserData{9, 0, clock.now() + 1h, false});
    const auto stored = AccountManager::GetAccount();
    EXPECT_EQ(stored->gameData->EnergyCount, 9);
    EXPECT_EQ(stored->gameData->PointsHeight, 41);
    // Energy has one home at a time: while signed in, no guest copy may appear beside the
    // account's.
    EXPECT_FALSE(EncryptedSave::hasKey("local_game_data"));
    AccountManager::UseEnergy();
    EXPECT_EQ(AccountManager::GetEnergy(), 8);
}

TEST_F(AccountManagerTest, LocalPointsAreCappedAndNeverNegative) {
    smallCaps();
    struct Case {
        int start;
        int add;
        bool survey;
        int stored;
        bool capped;
    };
    // The flag reports that the cap is reached, not only passed: 0 + 99 gives false and 0 + 100
    // gives true. Survey points have a limit of their own, so 150 is stored whole and 1900 + 100
    // stops at 2000. A sum below zero, 30 - 50, is stored as 0, and adding the largest int must
    // still end at 100.
    for (const Case c : {Case{30, -50, false, 0, false}, Case{0, 150, true, 150, false}, Case{0, 200, false, 100, true},
                         Case{0, 99, false, 99, false}, Case{0, 100, false, 100, true},
                         Case{1900, 100, true, 2000, true}, Case{0, 2147483647, false, 100, true}}) {
        AccountManager::DeleteLocalPoints();
        // Updates add to the stored batch, so each case begins with a deleted one and reaches its
        // start value by a first update.
        if (c.start != 0) {
            AccountManager::UpdateLocalPoints(c.start, c.survey);
        }
        EXPECT_EQ(AccountManager::UpdateLocalPoints(c.add, c.survey), c.capped) << c.start << " + " << c.add;
        const PointsSyncDTO r = AccountManager::GetLocalPoints();
        EXPECT_EQ(c.survey ? r.SurveyPoints : r.Points, c.stored) << c.start << " + " << c.add;
        EXPECT_EQ(c.survey ? r.Points : r.SurveyPoints, 0);
    }
}

TEST_F(AccountManagerTest, ABatchKeepsItsGuidUntilDeleted) {
    const PointsSyncDTO fresh = AccountManager::GetLocalPoints();
    EXPECT_TRUE(fresh.IsSyncingGuestPoints);
    EXPECT_EQ(fresh.GameId, "qelvaro");
    ASSERT_TRUE(fresh.SyncGUID.has_value());
    const auto guid = engine::Guid::tryParse(*fresh.SyncGUID);
    ASSERT_TRUE(guid.has_value());
    // Parsing and printing again must give the same text, which pins the exact written form and
    // not just one that can be parsed.
    EXPECT_EQ(guid->toString(), *fresh.SyncGUID) << "36 lower-case characters";
    EXPECT_FALSE(EncryptedSave::hasKey("localPoints")) << "reading does not store";

    AccountManager::UpdateLocalPoints(5, false);
    const std::string kept = *AccountManager::GetLocalPoints().SyncGUID;
    // Survey points join the batch that ordinary points opened, so the guid must not change; a new
    // one appears once the batch is deleted.
    AccountManager::UpdateLocalPoints(5, true);
    EXPECT_EQ(*AccountManager::GetLocalPoints().SyncGUID, kept);
    AccountManager::DeleteLocalPoints();
    EXPECT_NE(*AccountManager::GetLocalPoints().SyncGUID, kept);
}

TEST_F(AccountManagerTest, PendingPointsOnlyForASignedInPlayer) {
    smallCaps();
    EXPECT_FALSE(AccountManager::UpdatePendingPoints(50, false));
    EXPECT_FALSE(EncryptedSave::hasKey("pendingPoints")) << "a guest keeps no pending points";
    const PointsSyncDTO guest = AccountManager::GetPendingPoints();
    EXPECT_FALSE(guest.SyncGUID.has_value());
    EXPECT_FALSE(guest.UserEmail.has_value());

    AccountManager::SetAccount(account("ana@example.com"), "email", std::nullopt);
    // Zero and negative amounts are ignored for a signed-in player too, and must not create an
    // empty record.
    EXPECT_FALSE(AccountManager::UpdatePendingPoints(0, false));
    EXPECT_FALSE(AccountManager::UpdatePendingPoints(-5, true));
    EXPECT_FALSE(EncryptedSave::hasKey("pendingPoints"));

    EXPECT_FALSE(AccountManager::UpdatePendingPoints(400, false));
    EXPECT_FALSE(AccountManager::UpdatePendingPoints(9000, true));
    PointsSyncDTO r = AccountManager::GetPendingPoints();
    EXPECT_EQ(r.Points, 400);
    EXPECT_EQ(r.SurveyPoints, 9000);
    EXPECT_EQ(r.UserEmail, "ana@example.com");
    EXPECT_FALSE(r.IsSyncingGuestPoints);
    // Both sums land exactly on their limits, 400 + 600 on 1000 and 9000 + 1000 on 10000, and
    // reaching the limit is enough for true.
    EXPECT_TRUE(AccountManager::UpdatePendingPoints(600, false));
    EXPECT_TRUE(AccountManager::UpdatePendingPoints(1000, true));
    r = AccountManager::GetPendingPoints();
    EXPECT_EQ(r.Points, 1000);
    EXPECT_EQ(r.SurveyPoints, 10000);
}

TEST_F(AccountManagerTest, CapsFallBackToTheDefaultsBeforeAnySettings) {
    // Settings are global and smallCaps replaces them in other tests. Had they been left behind,
    // the cap would be 100 and the figures below would not hold.
    ASSERT_EQ(GameSettings::Instance(), nullptr);
    EXPECT_FALSE(AccountManager::UpdateLocalPoints(14999, false));
    EXPECT_TRUE(AccountManager::UpdateLocalPoints(1, false));
    EXPECT_EQ(AccountManager::GetLocalPoints().Points, 15000);
}

TEST_F(AccountManagerTest, BonusPopInIsSeenForOneDay) {
    EXPECT_FALSE(AccountManager::HasSeenBonusPopInToday());
    AccountManager::SetBonusPopInShownDate();
    clock.advance(1min);
    EXPECT_TRUE(AccountManager::HasSeenBonusPopInToday());
    // The clock now stands at midnight on 2 January, a new calendar day, yet the pop-in still
    // counts as seen: the day is a span of 1440 minutes from the showing, not a date.
    clock.advance(1439min);
    EXPECT_TRUE(AccountManager::HasSeenBonusPopInToday()) << "exactly 24 hours still counts";
    clock.advance(1min);
    EXPECT_FALSE(AccountManager::HasSeenBonusPopInToday());

    EXPECT_TRUE(AccountManager::CanShowBonusPopIn());
    AccountManager::SetDontShowBonusPopInAgain();
    EXPECT_FALSE(AccountManager::CanShowBonusPopIn());
    AccountManager::ClearBonusPopInState();
    EXPECT_TRUE(AccountManager::CanShowBonusPopIn());
    EXPECT_FALSE(AccountManager::HasSeenIntroMenu());
}

TEST_F(AccountManagerTest, DoubleBonusScreenIsArmedByTheFirstQuery) {
    EXPECT_FALSE(AccountManager::CanGetDoubleBonusScreenAsGuest());
    // The first query answers false and stores a date long past. The second query then finds more
    // than 24 hours gone by and answers true.
    EXPECT_EQ(EncryptedSave::secureFetch<DateTime>("double_bonus_guest"), DateTime::fromParts(2014, 1, 1));
    EXPECT_TRUE(AccountManager::CanGetDoubleBonusScreenAsGuest());
    AccountManager::MarkDoubleBonusScreenAsGuestSeen();
    EXPECT_FALSE(AccountManager::CanGetDoubleBonusScreenAsGuest());
    // Exactly 24 hours is not enough; the screen returns one second later.
    clock.advance(24h);
    EXPECT_FALSE(AccountManager::CanGetDoubleBonusScreenAsGuest());
    clock.advance(1s);
    EXPECT_TRUE(AccountManager::CanGetDoubleBonusScreenAsGuest());

    AccountManager::SetAccount(account("ana@example.com"), "email", std::nullopt);
    EXPECT_FALSE(AccountManager::CanGetDoubleBonusScreenAsGuest());
    // The clock has moved on since the last mark, so if the call below wrote anything, it would
    // store a different date.
    const auto before = raw("double_bonus_guest");
    AccountManager::MarkDoubleBonusScreenAsGuestSeen();
    EXPECT_EQ(raw("double_bonus_guest"), before) << "signed-in players leave it alone";
}

TEST_F(AccountManagerTest, AnUnreadableAccountIsNoAccountAndCanBeReplaced) {
    engine::LogCapture capture(true);
    prefs.setString("saved_account", "damaged");
    // Guest status follows the presence of the stored key, not its content, so damaged data gives
    // a player who is no guest but has no account either.
    EXPECT_FALSE(AccountManager::isGuest());
    EXPECT_FALSE(AccountManager::GetAccount().has_value());
    EXPECT_EQ(AccountManager::GetEnergy(), 20);
    EXPECT_EQ(AccountManager::GetPendingPoints().Points, 0);

    // The rule against overwriting protects accounts that can be read; a damaged one gives way, or
    // the player could not sign in again.
    AccountManager::SetAccount(account("ana@example.com"), "email", std::nullopt);
    ASSERT_TRUE(AccountManager::GetAccount().has_value());
    EXPECT_EQ(AccountManager::GetAccount()->Email, "ana@example.com");
    EXPECT_TRUE(AccountManager::HasActiveSessionSignIn());
}

TEST_F(AccountManagerTest, AnAccountWithoutGameDataPlaysWithFullEnergy) {
    User bare = account("ana@example.com");
    bare.gameData.reset();
    AccountManager::SetAccount(bare, "google", std::nullopt);
    EXPECT_EQ(AccountManager::GetEnergy(), 20);
    // Spending must work although neither the account nor the call brought game data: it counts
    // down from the default 20 and keeps the 19.
    AccountManager::UseEnergy();
    EXPECT_EQ(AccountManager::GetEnergy(), 19);
}

} // namespace
} // namespace pirrowick
