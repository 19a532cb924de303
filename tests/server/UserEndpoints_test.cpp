/*
 * Checks the rules for a player's account from the outside: points and energy, batches kept on the
 * device, username, referral, connected games and deletion. Every test begins with a newly created
 * account that is signed in on the shared client, and the cookie there decides whose account a
 * call acts on. The helpers build a record, post it sealed and parse the answer. Steps within a
 * test build on each other, as balance, energy and counters carry over, and the clock moves only
 * when a test advances it.
 */
#include "ServerFixture.hpp"
#include "economy/DeleteAccountDTO.hpp"
#include "economy/PointsSyncDTO.hpp"
#include "economy/UserRefreshGamesResponse.hpp"
#include "economy/UserResponse.hpp"
#include "platform/Log.hpp"
#include "platform/types/Base64.hpp"
#include "platform/types/Guid.hpp"

#include <gtest/gtest.h>
#include <string>

namespace pirrowick::testing {
namespace {

const std::string kPassword = "correct horse battery";

// An answer without a record is read as an empty JSON object, so the checks that follow fail on
// its fields.
UserResponse parse(const Answer& a) {
    return engine::Json::deserialize<UserResponse>(a.record.value_or("{}"));
}

// Adds the signed-in account and the shorthand for points calls to the server fixture.
class UserEndpointsTest : public ServerTest {
protected:
    void SetUp() override {
        // Has to come first, as signUp needs the running server and its client.
        ServerTest::SetUp();
        ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    }

    // One registration as the game's user service builds it.
    static PointsSyncDTO registration(int points, bool isSurvey = false,
                                      const std::string& network = "AppLovin") {
        PointsSyncDTO p;
        p.GameId = "qelvaro";
        // The amount goes into one of two fields and the other stays 0: registration(200) gives
        // 200 ad points, registration(120, true, "") gives 120 survey points.
        p.Points = isSurvey ? 0 : points;
        p.SurveyPoints = isSurvey ? points : 0;
        p.PointsHeight = 1;
        p.eCPM = engine::Decimal::parse(network.empty() ? "0" : "0.5");
        // A new id each time makes every registration count separately. A test that wants a repeat
        // sends the same object again.
        p.SyncGUID = engine::Guid::newGuid().toString();
        p.AdsProvider = network;
        // Has to match the signed-in account, or the server answers INCORRECT_ACCOUNT.
        p.UserEmail = "ana@example.com";
        return p;
    }

    UserResponse send(const char* endpoint, const PointsSyncDTO& p) {
        return parse(call("POST", endpoint, engine::Json::serialize(p)));
    }
    UserResponse registerPoints(const PointsSyncDTO& p) { return send("api/user/RegisterPoints", p); }
    UserResponse sync(const PointsSyncDTO& p) { return send("api/user/SyncOfflinePoints", p); }

    // Asks the server afresh, so a test sees what was really stored and not just what the last
    // answer claimed.
    int balance() {
        const auto r = engine::Json::deserialize<UserRefreshGamesResponse>(
            call("GET", "api/user/refreshConnectedGames").record.value_or("{}"));
        return r.GamePoints;
    }
};

// --- Points registration ---------------------------------------------------------------------------

TEST_F(UserEndpointsTest, ARegistrationCreditsPointsSpendsEnergyAndCountsOnce) {
    const PointsSyncDTO p = registration(200);
    const UserResponse r = registerPoints(p);
    ASSERT_TRUE(r.Succeeded) << r.ErrorMessage.value_or("");
    EXPECT_EQ(r.User->GamePoints, 200);
    EXPECT_EQ(r.User->AdsWatched, 1);
    ASSERT_TRUE(r.GameUserData.has_value());
    // A full account has 20 energy and each accepted registration costs one.
    EXPECT_EQ(r.GameUserData->EnergyCount, 19);
    EXPECT_EQ(r.GameUserData->PointsHeight, 1);
    EXPECT_FALSE(r.GameUserData->Bonus2XCollected);

    // The same object carries the same SyncGUID, which is how the server knows the repeat.
    const UserResponse repeat = registerPoints(p);
    EXPECT_FALSE(repeat.Succeeded);
    EXPECT_EQ(repeat.ErrorMessage.value_or(""), "ALREADY_SYNCED");
    EXPECT_EQ(balance(), 200) << "a repeated SyncGUID changes nothing";

    const UserResponse survey = registerPoints(registration(120, true, ""));
    ASSERT_TRUE(survey.Succeeded);
    // 200 from the ad and 120 from the survey.
    EXPECT_EQ(survey.User->GamePoints, 320);
    EXPECT_EQ(survey.User->AdsWatched, 1) << "a survey is no ad";
    // The server does its own counting: both registrations were sent with a height of 1, and the
    // refused repeat between them did not raise it.
    EXPECT_EQ(survey.GameUserData->PointsHeight, 2);
}

TEST_F(UserEndpointsTest, RegistrationsAreCutToTheSettingsCaps) {
    // Too large an amount is cut, not refused: 50000 becomes 20000. For the survey 500000 becomes
    // 400000, and the balance adds up to 420000.
    EXPECT_EQ(registerPoints(registration(50000)).User->GamePoints, 20000);
    EXPECT_EQ(registerPoints(registration(500000, true, "")).User->GamePoints, 20000 + 400000)
        << "survey points: 20 times the cap";
}

TEST_F(UserEndpointsTest, EnergyRunsOutAndRefillsAfterSixHours) {
    // Surveys are used because they are not doubled, so 20 registrations of 10 give exactly 200
    // and use up the full 20 energy.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(registerPoints(registration(10, true, "")).Succeeded) << i;
    }
    const UserResponse none = registerPoints(registration(10, true, ""));
    EXPECT_EQ(none.ErrorMessage.value_or(""), "NO_ENERGY");
    // The refused registration added nothing.
    EXPECT_EQ(balance(), 200);

    // The test starts at 08:00, so the refill is due at 14:00. This stops at 13:59:59, still one
    // second short.
    backend().clock().advance(std::chrono::hours(6) - std::chrono::seconds(1));
    EXPECT_EQ(registerPoints(registration(10, true, "")).ErrorMessage.value_or(""), "NO_ENERGY");
    backend().clock().advance(std::chrono::seconds(1));
    const UserResponse refilled = registerPoints(registration(10, true, ""));
    ASSERT_TRUE(refilled.Succeeded);
    // The refill brings 20 back and this registration spends one of them at once.
    EXPECT_EQ(refilled.GameUserData->EnergyCount, 19);
    EXPECT_EQ(refilled.GameUserData->RechargeTimestamp, engine::DateTime::fromParts(2024, 5, 1, 20, 0, 0))
        << "the next refill is six hours after this one";
}

TEST_F(UserEndpointsTest, EveryFifthAdRegistrationIsDoubled) {
    // Collects the flag of each registration, so the whole pattern is compared and a bonus in the
    // wrong place shows up too.
    std::vector<bool> doubled;
    for (int i = 0; i < 10; ++i) {
        const UserResponse r = registerPoints(registration(100));
        ASSERT_TRUE(r.Succeeded);
        doubled.push_back(r.GameUserData->Bonus2XCollected);
    }
    EXPECT_EQ(doubled,
              (std::vector<bool>{false, false, false, false, true, false, false, false, false, true}));
    // Ten ads of 100 make 1000, and the fifth and tenth bring another 100 each.
    EXPECT_EQ(balance(), 1200);
    // A survey at the fifth place is not doubled.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(registerPoints(registration(100)).Succeeded);
    }
    // The fifteenth registration, after ten and then four ads; an ad in this place would have been
    // doubled. Fifteen also stays within the 20 energy, so no refill is needed.
    EXPECT_FALSE(registerPoints(registration(100, true, "")).GameUserData->Bonus2XCollected);
}

TEST_F(UserEndpointsTest, RegistrationRefusals) {
    // Each record differs from a valid one in a single field, so the code returned belongs to that
    // field.
    PointsSyncDTO otherAccount = registration(100);
    otherAccount.UserEmail = "eve@example.com";
    PointsSyncDTO negative = registration(-5);
    PointsSyncDTO noGuid = registration(100);
    noGuid.SyncGUID = "not-a-guid";
    PointsSyncDTO unknownGame = registration(100);
    unknownGame.GameId = "nosuchgame";
    const std::pair<PointsSyncDTO, const char*> cases[] = {{otherAccount, "INCORRECT_ACCOUNT"},
                                                           {negative, "INVALID_POINTS"},
                                                           {noGuid, "INVALID_POINTS"},
                                                           {unknownGame, "INVALID_GAME"}};
    for (const auto& [dto, code] : cases) {
        EXPECT_EQ(registerPoints(dto).ErrorMessage.value_or(""), code);
    }
    // None of the refusals left points behind.
    EXPECT_EQ(balance(), 0);
    // The email matches regardless of case.
    PointsSyncDTO shouted = registration(100);
    shouted.UserEmail = "ANA@EXAMPLE.COM";
    EXPECT_TRUE(registerPoints(shouted).Succeeded);
}

// --- Kept batches ----------------------------------------------------------------------------------

TEST_F(UserEndpointsTest, APendingBatchIsTakenOnceAndItsLaterGrowthIsCreditedOnly) {
    // Built by hand, as a batch carries both kinds of points at once and reports the device's
    // energy.
    PointsSyncDTO batch;
    batch.GameId = "qelvaro";
    batch.Points = 300;
    batch.SurveyPoints = 50;
    batch.SyncGUID = engine::Guid::newGuid().toString();
    batch.UserEmail = "ana@example.com";
    batch.PointsHeight = 1;
    batch.EnergyToSync = 12;
    const UserResponse first = sync(batch);
    ASSERT_TRUE(first.Succeeded) << first.ErrorMessage.value_or("");
    EXPECT_EQ(first.User->GamePoints, 350);
    // The account takes over the number 12 from the batch, where a single registration would have
    // cost one of 20.
    EXPECT_EQ(first.GameUserData->EnergyCount, 12) << "the energy the device has left";

    // Same id and same totals, so there is nothing new to credit.
    EXPECT_EQ(sync(batch).ErrorMessage.value_or(""), "ALREADY_SYNCED");
    // The answer was lost; the device added 100 more points to the same batch and retries.
    batch.Points = 400;
    const UserResponse grown = sync(batch);
    ASSERT_TRUE(grown.Succeeded);
    // The batch now totals 400 + 50 = 450, of which 350 was credited before, so only the
    // difference of 100 is added. Crediting the whole batch again would have given 800.
    EXPECT_EQ(grown.User->GamePoints, 450);
    // The grown total has replaced the earlier one, so sending it again is a repeat as well.
    EXPECT_EQ(sync(batch).ErrorMessage.value_or(""), "ALREADY_SYNCED");
    EXPECT_EQ(balance(), 450);
}

TEST_F(UserEndpointsTest, GuestPointsGoOnlyToANewAccount) {
    PointsSyncDTO guest;
    guest.GameId = "qelvaro";
    // Well above the cap of 15000, to show that the batch is cut and not refused.
    guest.Points = 40000;
    guest.SyncGUID = engine::Guid::newGuid().toString();
    guest.IsSyncingGuestPoints = true;
    guest.UserEmail = "ana@example.com";
    const UserResponse taken = sync(guest);
    ASSERT_TRUE(taken.Succeeded) << taken.ErrorMessage.value_or("");
    EXPECT_EQ(taken.User->GamePoints, 15000) << "a guest batch holds at most the offline cap";
    EXPECT_EQ(taken.GameUserData->EnergyCount, 20) << "the guest's energy is not the account's";

    // With a fresh id the batch is no repeat, so the refusal can only come from the account no
    // longer being new.
    guest.SyncGUID = engine::Guid::newGuid().toString();
    EXPECT_EQ(sync(guest).ErrorMessage.value_or(""), "NOT_NEW_ACCOUNT");
    EXPECT_EQ(balance(), 15000);
}

// --- Username, referral, connected games, deletion -------------------------------------------------

TEST_F(UserEndpointsTest, UsernameIsCheckedUniqueAndSetOnce) {
    EXPECT_EQ(parse(call("POST", "api/user/setUsername", "ab")).ErrorMessage.value_or(""),
              "INVALID_USERNAME");
    // Goes out as an empty body, since callAs does not seal an empty record.
    EXPECT_EQ(parse(call("POST", "api/user/setUsername", "")).ErrorMessage.value_or(""), "INVALID_USERNAME");
    // The two escaped bytes are one non-ASCII letter in UTF-8. Length, digits and underscore would
    // be acceptable, so the letter alone causes the refusal.
    EXPECT_EQ(parse(call("POST", "api/user/setUsername", "an\xc3\xb6_12")).ErrorMessage.value_or(""),
              "INVALID_USERNAME");
    // The three refusals before this did not use up the one chance to set a name.
    const UserResponse set = parse(call("POST", "api/user/setUsername", "Ana.Plays"));
    ASSERT_TRUE(set.Succeeded) << set.ErrorMessage.value_or("");
    EXPECT_EQ(set.User->Username, "Ana.Plays");
    // A well-formed name, so the refusal is about the name already set.
    EXPECT_EQ(parse(call("POST", "api/user/setUsername", "another_1")).ErrorMessage.value_or(""),
              "USERNAME_ALREADY_SET");

    ASSERT_TRUE(signOut().Succeeded);
    ASSERT_TRUE(signUp("bo@example.com", kPassword).Succeeded);
    // Differs from the stored "Ana.Plays" only in case, which is not enough to make it another
    // name.
    EXPECT_EQ(parse(call("POST", "api/user/setUsername", "ana.plays")).ErrorMessage.value_or(""),
              "USERNAME_TAKEN");
}

TEST_F(UserEndpointsTest, AReferralNamesAnotherAccountOnce) {
    // A referral is given by username, so the account to be named needs one first.
    ASSERT_TRUE(parse(call("POST", "api/user/setUsername", "ana_plays")).Succeeded);
    ASSERT_TRUE(signOut().Succeeded);
    ASSERT_TRUE(signUp("bo@example.com", kPassword).Succeeded);
    ASSERT_TRUE(parse(call("POST", "api/user/setUsername", "bo_plays")).Succeeded);
    const auto refer = [&](const std::string& name) {
        return parse(call("POST", "api/user/setReferral", name));
    };
    // The codes tell two cases apart: "x" cannot be a username at all, while "nobody_here" could
    // be one but belongs to no account.
    EXPECT_EQ(refer("x").ErrorMessage.value_or(""), "INVALID_REFERRAL");
    // Written in capitals to show that the player's own name is recognised whatever its case.
    EXPECT_EQ(refer("BO_PLAYS").ErrorMessage.value_or(""), "SELF_REFERRAL_ERROR");
    EXPECT_EQ(refer("nobody_here").ErrorMessage.value_or(""), "INVALID_REFERRAL_REQUESTED");
    const UserResponse ok = refer("Ana_Plays");
    ASSERT_TRUE(ok.Succeeded);
    // The answer holds the name as its owner spelled it, not as it was typed here.
    EXPECT_EQ(ok.User->InvitedBy, "ana_plays");
    // A valid name once more, so what is refused is the second referral. The failed attempts
    // before it did not count as one.
    EXPECT_EQ(refer("ana_plays").ErrorMessage.value_or(""), "REFERRAL_ALREADY_SET");

    ASSERT_TRUE(signOut().Succeeded);
    // The counter belongs to the account that was named, so it is read by signing in there. It is
    // 1, as the refused second referral added nothing.
    EXPECT_EQ(signIn("ana@example.com", kPassword).User->NumberOfRefferals, 1);
}

TEST_F(UserEndpointsTest, UsingTheAccountOnAnotherGameEarnsTheConnectionBonusUpToFourGames) {
    ASSERT_TRUE(signOut().Succeeded);
    // Sent by hand, because the game's service cannot name another game.
    AuthenticationHTTPService::EmailLoginData data{
        "ana@example.com", engine::Base64::encode(kPassword), std::nullopt, "velmoro", -1, 0};
    // Changes only the game in the shared record, so each call is the same player on a different
    // game.
    const auto signInOn = [&](const std::string& game) {
        data.gameId = game;
        return engine::Json::deserialize<AuthenticationResponse>(
            call("POST", "api/auth/loginEmail", engine::Json::serialize(data)).record.value_or("{}"));
    };
    const AuthenticationResponse second = signInOn("velmoro");
    ASSERT_TRUE(second.Succeeded);
    EXPECT_TRUE(second.User->HasConnectedNewGame);
    // Each newly connected game brings 1000 points.
    EXPECT_EQ(second.User->GamePoints, 1000);
    EXPECT_FALSE(signInOn("velmoro").User->HasConnectedNewGame) << "once per game";
    EXPECT_TRUE(signInOn("quintara").User->HasConnectedNewGame);
    EXPECT_TRUE(signInOn("drosselbay").User->HasConnectedNewGame);
    const AuthenticationResponse fifth = signInOn("lumitide");
    EXPECT_FALSE(fifth.User->HasConnectedNewGame) << "four games at most";
    // The game of the sign-up is the first of the four, so velmoro, quintara and drosselbay bring
    // 3 times 1000 and lumitide brings nothing.
    EXPECT_EQ(fifth.User->GamePoints, 3000);

    const auto refresh = engine::Json::deserialize<UserRefreshGamesResponse>(
        call("GET", "api/user/refreshConnectedGames").record.value_or("{}"));
    EXPECT_TRUE(refresh.Succeeded);
    EXPECT_EQ(refresh.GamePoints, 3000);
    // The fifth game is connected all the same, only without a bonus, and the list follows the
    // order in which the games were first used.
    EXPECT_EQ(refresh.ConnectedGames,
              (std::vector<std::string>{"qelvaro", "velmoro", "quintara", "drosselbay", "lumitide"}));
}

TEST_F(UserEndpointsTest, DeletionNamesTheAccountAndRemovesEverything) {
    ASSERT_TRUE(registerPoints(registration(100)).Succeeded);
    DeleteAccountDTO other{"eve@example.com"};
    // The email must be that of the signed-in account. The refusal leaves account and session in
    // place, which the next deletion needs.
    EXPECT_EQ(parse(call("POST", "api/user/deleteAccount", engine::Json::serialize(other)))
                  .ErrorMessage.value_or(""),
              "INCORRECT_ACCOUNT");
    DeleteAccountDTO mine{"ana@example.com"};
    const Answer deleted = call("POST", "api/user/deleteAccount", engine::Json::serialize(mine));
    EXPECT_TRUE(parse(deleted).Succeeded);
    // A Max-Age of 0 tells the client to drop its session cookie at once.
    EXPECT_NE(deleted.setCookie.find("Max-Age=0"), std::string::npos);
    // The code says that the account is gone, not that the password is wrong.
    EXPECT_EQ(signIn("ana@example.com", kPassword).ErrorMessage.value_or(""), "USER_DOES_NOT_EXIST");
    // Counts cannot be negative, so a sum of 0 means that each of the four tables is empty. This
    // works because the test's own database never held another account.
    EXPECT_EQ(inStore([](server::Database& db) {
                  server::Statement st =
                      db.prepare("SELECT (SELECT COUNT(*) FROM users) + (SELECT COUNT(*) FROM sessions) + "
                                 "(SELECT COUNT(*) FROM point_batches) + (SELECT COUNT(*) FROM user_games)");
                  // The row has to be fetched before its column can be read.
                  st.step();
                  return st.integer(0);
              }),
              0);
}

} // namespace
} // namespace pirrowick::testing
