/*
 * Plays out which settings become current when values sent by the caller, an enciphered stored
 * copy and built-in defaults compete. Initialize takes a version and replaces the stored record
 * when that version is higher, while InitializeWithDefaults falls back on the defaults if no
 * readable record is stored. Both calls then raise the early event followed by the normal one, and
 * a subscription is used up by the raise that serves it. Current settings and subscriptions are
 * static state, so the cases derive from StoreFixture, which clears them and supplies a separate
 * in-memory store for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/EncryptedSave.hpp"
#include "economy/GameSettings.hpp"
#include "economy/StoreFixture.hpp"
#include "platform/Log.hpp"
#include "platform/types/JsonValue.hpp"

namespace pirrowick {
namespace {

using engine::Decimal;

// Distinctive values for every setting, so a test sees which set became current.
struct Values {
    // Deliberately unsorted, so a store that sorted the list would fail the exact comparisons
    // below.
    std::optional<std::vector<std::int32_t>> mediation = std::vector<std::int32_t>{3, 1, 2};
    bool isDisabled = true;
    Decimal rate = Decimal::parse("250000");
    Decimal ecpm = Decimal::parse("0.0005");
    Decimal pangle = Decimal::parse("1.25");
    Decimal maxEcpm = Decimal::parse("18.50");
    std::int32_t minReward = 30;
    double rewardedShare = 0.35;
    double interstitialShare = 0.45;
    std::int32_t maxPerUpdate = 12000;
    // The marker most cases look at: 100 means these values won, 15000 would mean the defaults
    // did, and 999 is used for a competing set.
    std::int32_t maxOffline = 100;
    std::int32_t maxPending = 5000;
    std::int32_t required = 7;
    std::int32_t requiredIos = 8;
    std::int32_t iosInReview = 9;
    bool useAads = false;
};

// The version is a separate argument because it decides the outcome, while the values merely show
// which call won.
void initialize(std::int32_t version, const Values& v = {}) {
    GameSettings::Initialize(v.mediation, v.isDisabled, v.rate, v.ecpm, v.pangle, v.maxEcpm, v.minReward,
                             v.rewardedShare, v.interstitialShare, v.maxPerUpdate, v.maxOffline, v.maxPending,
                             version, v.required, v.requiredIos, v.iosInReview, v.useAads);
}

// Version -1 is part of the defaults and equals what getSavedVersion answers for an empty store,
// so any sent version from 0 up beats both.
void expectDefaults(const GameSettings& s) {
    EXPECT_FALSE(s.Mediation.has_value());
    EXPECT_FALSE(s.IsDisabled);
    EXPECT_TRUE(s.PointsExchangeRateUSD.identical(Decimal(1000000)));
    EXPECT_TRUE(s.DEFAULT_eCPM.identical(Decimal::parse("0.5")));
    EXPECT_TRUE(s.PangleDefaultECPM.identical(Decimal::parse("1.0")));
    EXPECT_TRUE(s.MAX_ACCEPTED_eCPM.identical(Decimal(20)));
    EXPECT_EQ(s.MIN_REWARD, 25);
    EXPECT_EQ(s.REWARDED_EARNINGS_TO_POINTS, 0.4);
    EXPECT_EQ(s.INTERSTITIAL_EARNINGS_TO_POINTS, 0.4);
    EXPECT_EQ(s.MAX_POINTS_PER_UPDATE, 20000);
    EXPECT_EQ(s.MAX_OFFLINE_POINTS, 15000);
    EXPECT_EQ(s.MAX_PENDING_POINTS, 100000);
    EXPECT_EQ(s.Version, -1);
    EXPECT_EQ(s.RequiredAndroidVersion, -1);
    EXPECT_EQ(s.RequirediOSVersion, -1);
    EXPECT_EQ(s.iOSVersionInReview, -1);
    EXPECT_TRUE(s.UseAads);
}

class GameSettingsTest : public testing::StoreFixture {};

// Falling back on the defaults must leave the store untouched. Otherwise a later start would find
// a record that nobody sent.
TEST_F(GameSettingsTest, NothingSentNothingStoredGivesTheDefaultsAndStoresNothing) {
    // Null until the first initialization, since the fixture's SetUp has just reset the run state.
    EXPECT_EQ(GameSettings::Instance(), nullptr);
    GameSettings::InitializeWithDefaults();
    ASSERT_NE(GameSettings::Instance(), nullptr);
    expectDefaults(*GameSettings::Instance());
    EXPECT_FALSE(EncryptedSave::hasKey("gameSettings"));
    EXPECT_EQ(GameSettings::GetSaved(), nullptr);
    EXPECT_EQ(GameSettings::getSavedVersion(), -1);
}

// Zero is the lowest version tested that gets stored: with nothing saved the comparison is 0
// against -1, so 0 counts as newer.
TEST_F(GameSettingsTest, VersionZeroIsStoredInTheStoredFormAndBecomesCurrent) {
    initialize(0);
    const auto current = GameSettings::Instance();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Version, 0);
    EXPECT_EQ(current->MAX_OFFLINE_POINTS, 100);
    EXPECT_TRUE(current->DEFAULT_eCPM.identical(Decimal::parse("0.0005")));
    EXPECT_EQ(GameSettings::getSavedVersion(), 0);

    // The entry is enciphered, and deciphers to the record with its own field names, in order.
    EXPECT_EQ(raw("gameSettings").find("Mediation"), std::string::npos);
    // The exact text pins field names, their order and the decimal form: 250000 gains a fraction
    // and is written 250000.0, while 18.50 keeps its trailing zero. Renaming or reordering a field
    // changes what is stored and fails here.
    EXPECT_EQ(EncryptedSave::secureFetch<engine::JsonValue>("gameSettings").dump(),
              "{\"Mediation\":[3,1,2],\"IsDisabled\":true,\"PointsExchangeRateUSD\":250000.0,"
              "\"DEFAULT_eCPM\":0.0005,\"PangleDefaultECPM\":1.25,\"MAX_ACCEPTED_eCPM\":18.50,\"MIN_REWARD\":30,"
              "\"REWARDED_EARNINGS_TO_POINTS\":0.35,\"INTERSTITIAL_EARNINGS_TO_POINTS\":0.45,"
              "\"MAX_POINTS_PER_UPDATE\":12000,\"MAX_OFFLINE_POINTS\":100,\"MAX_PENDING_POINTS\":5000,"
              "\"Version\":0,\"RequiredAndroidVersion\":7,\"RequirediOSVersion\":8,\"iOSVersionInReview\":9,"
              "\"UseAads\":false}");
}

TEST_F(GameSettingsTest, OnlyAHigherVersionReplacesTheStoredSettings) {
    initialize(3);
    // Kept as raw text, so the loop compares the stored entry itself and not just the values it
    // deciphers to.
    const std::string stored = raw("gameSettings");

    Values other;
    other.maxOffline = 999;
    // One equal version, one lower, and the -1 that stands for nothing saved. Against a stored 3
    // none of them is higher, so maxOffline stays 100 instead of turning into 999.
    for (const std::int32_t version : {3, 2, -1}) {
        initialize(version, other);
        EXPECT_EQ(GameSettings::Instance()->MAX_OFFLINE_POINTS, 100) << "version " << version;
        EXPECT_EQ(GameSettings::Instance()->Version, 3);
        EXPECT_EQ(raw("gameSettings"), stored) << "nothing may be written for version " << version;
    }
    // The stored record also wins over the defaults, which would have given 15000 here.
    GameSettings::InitializeWithDefaults();
    EXPECT_EQ(GameSettings::Instance()->MAX_OFFLINE_POINTS, 100);

    initialize(4, other);
    EXPECT_EQ(GameSettings::Instance()->MAX_OFFLINE_POINTS, 999);
    EXPECT_EQ(GameSettings::getSavedVersion(), 4);
}

TEST_F(GameSettingsTest, StoredSettingsSurviveARestart) {
    initialize(5);
    GameSettings::resetRunState(); // a new run: nothing current, the store keeps its copy
    EXPECT_EQ(GameSettings::Instance(), nullptr);
    // Reads the stored record back: version 5 appears instead of the default -1.
    GameSettings::InitializeWithDefaults();
    EXPECT_EQ(GameSettings::Instance()->Version, 5);
    EXPECT_EQ(GameSettings::Instance()->Mediation, (std::vector<std::int32_t>{3, 1, 2}));
}

TEST_F(GameSettingsTest, AnUnreadableEntryCountsAsAFreshInstall) {
    engine::LogCapture capture(true);
    // Written straight to the preferences, past EncryptedSave, so the entry exists but cannot be
    // deciphered.
    prefs.setString("gameSettings", "not a cipher text");
    EXPECT_EQ(GameSettings::getSavedVersion(), -1);
    GameSettings::InitializeWithDefaults();
    expectDefaults(*GameSettings::Instance());

    // deciphers, but to JSON that is no settings record
    EncryptedSave::secureSave("gameSettings", std::string("settings"));
    EXPECT_EQ(GameSettings::GetSaved(), nullptr);
    // An entry that yields no record counts as version -1, so version 1 is higher and overwrites
    // it.
    initialize(1);
    EXPECT_EQ(GameSettings::Instance()->Version, 1);
    EXPECT_EQ(GameSettings::getSavedVersion(), 1);
}

TEST_F(GameSettingsTest, SubscribersServeOneInitializeEarlyOnesFirst) {
    std::vector<std::string> calls;
    // Subscribed before the early handler on purpose: the expected order must come from the two
    // events, not from the order of subscription.
    GameSettings::addOnInitializationCompleted([&] { calls.push_back("normal"); });
    GameSettings::addOnEarlyInitializationCompleted([&] {
        calls.push_back("early");
        // the new settings are current by the time anyone hears of them
        EXPECT_EQ(GameSettings::Instance()->Version, 2);
    });
    initialize(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "normal"}));

    // Version 3 is higher than 2 and does change the settings, yet neither handler is called
    // again.
    initialize(3);
    EXPECT_EQ(calls.size(), 2u) << "a subscription serves one Initialize only";
}

TEST_F(GameSettingsTest, HandlersMaySubscribeAndUnsubscribeWhileRaised) {
    std::vector<std::string> calls;
    // Captured by reference because the token does not exist yet when the early handler is
    // registered. The handler reads it during the raise, after the assignment below has run.
    GameSettings::Token later = 0;
    GameSettings::addOnEarlyInitializationCompleted([&] {
        calls.push_back("early");
        GameSettings::removeOnInitializationCompleted(later);
        // joins the normal event of this same Initialize: it has not been raised yet
        GameSettings::addOnInitializationCompleted([&] { calls.push_back("added-by-early"); });
    });
    later = GameSettings::addOnInitializationCompleted([&] { calls.push_back("removed"); });
    GameSettings::addOnInitializationCompleted([&] {
        calls.push_back("normal");
        // subscribing again from a handler waits for the next Initialize
        GameSettings::addOnInitializationCompleted([&] { calls.push_back("next-time"); });
    });

    // The early handler drops "removed" and appends "added-by-early" behind "normal". While
    // "normal" runs it subscribes "next-time", which is left out of the raise already under way.
    GameSettings::InitializeWithDefaults();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "normal", "added-by-early"}));
    // The earlier subscriptions are spent, so "next-time" is the one handler left, and it adds a
    // single entry.
    GameSettings::InitializeWithDefaults();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "normal", "added-by-early", "next-time"}));
}

// The token returned by the add call is what identifies the subscription to remove.
TEST_F(GameSettingsTest, RemovedBeforeTheRaiseNeverRuns) {
    int runs = 0;
    const auto token = GameSettings::addOnEarlyInitializationCompleted([&] { ++runs; });
    GameSettings::removeOnEarlyInitializationCompleted(token);
    GameSettings::InitializeWithDefaults();
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace pirrowick
