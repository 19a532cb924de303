/*
 * Exercises the account endpoints against a running test server, partly through the game's own
 * sign-in calls and partly through raw requests whose status, cookie and body can be inspected.
 * The tests lean on the fixture for a clock they can advance, direct access to the store through
 * inStore, and settings applied by calling startServer again. Verification codes and reset links
 * are read back from the captured log, so a LogCapture has to exist before the request that writes
 * them.
 */
#include "ServerFixture.hpp"
#include "economy/GameSettings.hpp"
#include "notifications/GameNotificationManager.hpp"
#include "platform/Log.hpp"
#include "platform/types/Base64.hpp"
#include "server/Database.hpp"
#include "support/Pump.hpp"

#include <gtest/gtest.h>
#include <string>

namespace pirrowick::testing {
namespace {

using engine::LogCapture;

// Longer than the ten characters a sign-up needs, so a refusal in a test that uses it has some
// other cause.
const std::string kPassword = "correct horse battery";

// The code or link the server wrote to its log for `what` ("verification code", "password reset link").
std::string loggedValue(const LogCapture& log, const std::string& what) {
    // Overwritten by each matching line, so the latest value wins; a test that requests two codes
    // relies on this to get the second. It stays empty when nothing matches.
    std::string found;
    const std::string marker = "development mode, not mailed: " + what + " for ";
    for (const std::string& line : log.lines()) {
        const auto at = line.find(marker);
        if (at != std::string::npos) {
            // The value follows the last colon and space on the line. A colon inside a link is not
            // followed by a space, so the link comes out whole.
            found = line.substr(line.rfind(": ") + 2);
        }
    }
    return found;
}

// An answer without a record gives an empty string, so a search for a code in it simply finds
// nothing.
std::string recordOf(const Answer& a) {
    return a.record.value_or("");
}

// A missing record is read as an empty object, which leaves the response with its default fields.
AuthenticationResponse parse(const Answer& a) {
    return engine::Json::deserialize<AuthenticationResponse>(a.record.value_or("{}"));
}

// --- Email sign-up and sign-in ---------------------------------------------------------------------

TEST_F(ServerTest, SignUpCreatesTheAccountWithGameDataSettingsAndNotifications) {
    // The address is given in mixed case to show that it is stored as typed, while later tests
    // show that lookups ignore case.
    const AuthenticationResponse r = signUp("Ana@Example.com", kPassword);
    ASSERT_TRUE(r.Succeeded) << r.ErrorMessage.value_or("");
    ASSERT_TRUE(r.User.has_value());
    EXPECT_EQ(r.User->Email, "Ana@Example.com");
    EXPECT_EQ(r.User->provider, "email");
    EXPECT_FALSE(r.User->EmailConfirmed);
    EXPECT_EQ(r.User->GamePoints, 0);
    EXPECT_EQ(r.User->ConnectedGameIDs, (std::vector<std::string>{"qelvaro"}));
    EXPECT_FALSE(r.User->HasConnectedNewGame) << "the first game earns no connection bonus";
    ASSERT_TRUE(r.GameUserData.has_value());
    EXPECT_EQ(r.GameUserData->EnergyCount, 20);
    // An exact time can be expected because the server runs on a clock that the tests control.
    EXPECT_EQ(r.GameUserData->RechargeTimestamp, engine::DateTime::fromParts(2024, 5, 1, 14, 0, 0));
    ASSERT_TRUE(r.gameSettings.has_value()) << "the game sent -1: no settings stored";
    EXPECT_EQ(r.gameSettings->Version, 1);
    EXPECT_EQ(r.gameSettings->MaxOfflinePoints, 15000);
    ASSERT_TRUE(r.NotificationsData.has_value());
    EXPECT_EQ(r.NotificationsData->Version, 1);
    // The game's own service applied them.
    EXPECT_EQ(GameSettings::getSavedVersion(), 1);
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 1);
    EXPECT_EQ(GameNotificationManager::GetNewNotificationCount(), 3);
}

TEST_F(ServerTest, PasswordsAreKeptOnlyAsSaltedScryptHashes) {
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    ASSERT_TRUE(signUp("bo@example.com", kPassword).Succeeded);
    // The rows are copied into a vector inside the callback, so the statement and the database are
    // used only while inStore is running it.
    const auto hashes = inStore([](server::Database& db) {
        std::vector<std::string> out;
        server::Statement st = db.prepare("SELECT password_hash FROM users ORDER BY id");
        while (st.step()) {
            out.push_back(st.text(0));
        }
        return out;
    });
    ASSERT_EQ(hashes.size(), 2u);
    for (const std::string& h : hashes) {
        // rfind with start position 0 can match only at the beginning, so this is a "starts with"
        // test.
        EXPECT_EQ(h.rfind("scrypt$10$8$1$", 0), 0u) << h;
        EXPECT_EQ(h.find(kPassword), std::string::npos);
        // The client sends passwords in Base64, so that form must not end up in the store either.
        EXPECT_EQ(h.find(engine::Base64::encode(kPassword)), std::string::npos);
    }
    // Both accounts use the same password, so equal hashes would mean that the salt was missing or
    // shared.
    EXPECT_NE(hashes[0], hashes[1]) << "each password has its own salt";
}

TEST_F(ServerTest, EmailSignInAndItsRefusals) {
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    ASSERT_TRUE(signOut().Succeeded);

    // Signs in with other capitals than at sign-up: the account is found, and the reply carries
    // the stored spelling.
    const AuthenticationResponse ok = signIn("ANA@example.com", kPassword);
    ASSERT_TRUE(ok.Succeeded);
    EXPECT_EQ(ok.User->Email, "ana@example.com") << "the account's email as registered";
    EXPECT_FALSE(ok.gameSettings.has_value()) << "the game now holds version 1";
    EXPECT_FALSE(ok.NotificationsData.has_value());

    struct Case {
        std::string email;
        std::string password;
        bool isSignUp;
        std::string code;
    };
    // Each row should fail for one reason only. The nine-character password is one short of the
    // sign-up minimum, an empty password at sign-in is refused as invalid and not as wrong, and a
    // sign-up with other capitals still meets the existing account.
    const Case cases[] = {
        {"ana@example.com", "wrong password!", false, "WRONG_PASSWORD"},
        {"nobody@example.com", kPassword, false, "USER_DOES_NOT_EXIST"},
        {"not an email", kPassword, false, "INVALID_EMAIL"},
        {"ana@example.com", "", false, "INVALID_PASSWORD"},
        {"Ana@Example.COM", kPassword, true, "USER_ALREADY_REGISTERED"},
        {"new@example.com", "123456789", true, "INVALID_PASSWORD"},
        {"new@", kPassword, true, "INVALID_EMAIL"},
    };
    for (const Case& c : cases) {
        const AuthenticationResponse r =
            c.isSignUp ? signUp(c.email, c.password) : signIn(c.email, c.password);
        EXPECT_FALSE(r.Succeeded) << c.email;
        EXPECT_EQ(r.ErrorMessage.value_or(""), c.code) << c.email << " / " << c.password;
    }
    // A ten-character password is enough for a sign-up.
    EXPECT_TRUE(signUp("new@example.com", "1234567890").Succeeded);
}

TEST_F(ServerTest, TheSessionCookieIsRandomHttpOnlySecureAndStrict) {
    // The request is built by hand because the test needs the Set-Cookie header, which the sign-in
    // response object does not show. The password is encoded as the game would send it.
    AuthenticationHTTPService::EmailLoginData data{
        "ana@example.com", engine::Base64::encode(kPassword), std::nullopt, "qelvaro", -1, 0};
    const Answer a = call("POST", "api/auth/createAccountWithEmail", engine::Json::serialize(data));
    ASSERT_EQ(a.status, 200);
    const std::string& c = a.setCookie;
    EXPECT_EQ(c.rfind("pirrowick_session=", 0), 0u) << c;
    EXPECT_NE(c.find("; HttpOnly"), std::string::npos);
    EXPECT_NE(c.find("; Secure"), std::string::npos);
    EXPECT_NE(c.find("; SameSite=Strict"), std::string::npos);
    // The cookie name with its equals sign is 18 characters long, so the token starts at 18 and
    // runs to the first semicolon. With that semicolon at 61 the length is 61 - 18 = 43.
    const std::string token = c.substr(18, c.find(';') - 18);
    // Base64url carries 6 bits per character: 256 / 6 is 42.7, so 43 characters are needed when no
    // padding is added.
    EXPECT_EQ(token.size(), 43u) << "256 random bits in Base64url";
    // The store keeps only the token's hash.
    const auto kept = inStore([](server::Database& db) {
        server::Statement st = db.prepare("SELECT token_hash FROM sessions");
        st.step();
        return st.text(0);
    });
    EXPECT_EQ(kept.size(), 64u);
    EXPECT_EQ(kept.find(token), std::string::npos);
}

TEST_F(ServerTest, SignOutEndsTheSessionAndLaterCallsNeedASignIn) {
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    // Shows that the session works beforehand, so the 401 further down can only come from signing
    // out.
    EXPECT_EQ(call("GET", "api/user/refreshConnectedGames").status, 200);
    const AuthenticationResponse out = signOut();
    EXPECT_TRUE(out.Succeeded);
    const Answer after = call("GET", "api/user/refreshConnectedGames");
    EXPECT_EQ(after.status, 401);
    // The quotes are part of the search, so a longer code that merely contains this text would not
    // match.
    EXPECT_NE(recordOf(after).find("\"USER_NOT_SIGNED_IN\""), std::string::npos);
    // The row itself must be gone. A client that only dropped its cookie would also get a 401, but
    // would leave the session in the store.
    EXPECT_EQ(inStore([](server::Database& db) {
                  server::Statement st = db.prepare("SELECT COUNT(*) FROM sessions");
                  st.step();
                  return st.integer(0);
              }),
              0);
    // Signing out again (no session) still succeeds: the client is signed out either way.
    EXPECT_TRUE(signOut().Succeeded);
}

TEST_F(ServerTest, ASessionExpiresAfterItsLifetime) {
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    // The lifetime is 30 days, or 720 hours. This stops one second short of it, where the session
    // must still work.
    backend().clock().advance(std::chrono::hours(24 * 30) - std::chrono::seconds(1));
    EXPECT_EQ(call("GET", "api/user/refreshConnectedGames").status, 200);
    // Now exactly 30 days have passed and the session is refused, so the end is exclusive. The
    // successful call one second earlier did not extend it.
    backend().clock().advance(std::chrono::seconds(1));
    EXPECT_EQ(call("GET", "api/user/refreshConnectedGames").status, 401);
}

// --- Configuration ---------------------------------------------------------------------------------

TEST_F(ServerTest, StatusSendsSettingsAndNotificationsOnlyWhenTheGameIsBehind) {
    int completions = 0;
    // The reply arrives through a callback, so the client has to be pumped until the counter
    // moves. The counter is captured by reference and must outlive the call.
    auth->FetchServerConfig([&] { ++completions; });
    ASSERT_TRUE(pumpUntil(*clientPtr, [&] { return completions > 0; }));
    // An ASSERT, because the lines below dereference the instance.
    ASSERT_NE(GameSettings::Instance(), nullptr);
    EXPECT_EQ(GameSettings::Instance()->Version, 1);
    EXPECT_EQ(GameSettings::Instance()->MAX_POINTS_PER_UPDATE, 20000);
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 1);
    ASSERT_EQ(GameNotificationManager::GetImportantNotifications().size(), 2u);

    // Calls the endpoint directly so that the test can choose the versions it reports, whatever
    // the game has stored by now.
    const auto status = [&](const std::string& query) {
        return parse(call("GET", "api/ServerStatus/status?" + query));
    };
    // The server's versions are both 1, so a game that reports 1 gets neither block, while the
    // next call reports 0 and gets both.
    const AuthenticationResponse current =
        status("gameId=qelvaro&gameSettingsVersion=1&notificationsVersion=1");
    EXPECT_TRUE(current.Succeeded);
    EXPECT_FALSE(current.gameSettings.has_value());
    EXPECT_FALSE(current.NotificationsData.has_value());
    const AuthenticationResponse behind =
        status("gameid=QELVARO&gamesettingsversion=0&notificationsversion=0");
    EXPECT_TRUE(behind.gameSettings.has_value()) << "names and the game id match regardless of case";
    EXPECT_TRUE(behind.NotificationsData.has_value());
    // An unknown game is refused as a whole, even though its settings version of -1 would
    // otherwise count as behind.
    const AuthenticationResponse unknown = status("gameId=nosuchgame&gameSettingsVersion=-1");
    EXPECT_FALSE(unknown.Succeeded);
    EXPECT_EQ(unknown.ErrorMessage.value_or(""), "INVALID_GAME");
}

// --- Provider sign-in and linking ------------------------------------------------------------------

TEST_F(ServerTest, ProviderSignInCreatesAndThenFindsTheAccount) {
    const AuthenticationResponse first = signInWith("google", devToken("google", "g-123", "gia@example.com"));
    ASSERT_TRUE(first.Succeeded) << first.ErrorMessage.value_or("");
    EXPECT_EQ(first.User->Email, "gia@example.com");
    EXPECT_EQ(first.User->provider, "google");
    // The id from the token is stored under its own provider, and the other provider's id stays
    // empty.
    EXPECT_EQ(first.User->GoogleProviderId, "g-123");
    EXPECT_EQ(first.User->FacebookProviderId, "");
    EXPECT_TRUE(first.User->EmailConfirmed) << "the provider vouches for the address";
    const AuthenticationResponse again = signInWith("google", devToken("google", "g-123", "gia@example.com"));
    ASSERT_TRUE(again.Succeeded);
    // One row after two sign-ins shows that the second found the account and did not create
    // another.
    EXPECT_EQ(inStore([](server::Database& db) {
                  server::Statement st = db.prepare("SELECT COUNT(*) FROM users");
                  st.step();
                  return st.integer(0);
              }),
              1);
}

TEST_F(ServerTest, ProviderSignInRefusals) {
    // Gives the address an email account first, so that the Google token with the same address
    // below has something to collide with.
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    // Makes well-formed tokens signed with a different key, so only the signature check can turn
    // them down.
    const server::DevelopmentProviderToken forger("not the key");
    struct Case {
        std::string provider;
        std::string token;
        std::string code;
    };
    // A token counts only for the provider it was made for: the Google token sent as Facebook is
    // invalid. The last row carries a good token too, but fails on the provider name. A known
    // address under a new provider is not linked silently; the user is told to link it.
    const Case cases[] = {
        {"facebook", devToken("facebook", "f-1", std::nullopt), "FB_NO_EMAIL"},
        {"google", devToken("google", "g-1", "ana@example.com"), "NON_LINKED_PROVIDER"},
        {"facebook", devToken("google", "g-2", "gia@example.com"), "INVALID_PROVIDER_TOKEN"},
        {"google", forger.make({"google", "g-3", "eve@example.com", {}, {}}), "INVALID_PROVIDER_TOKEN"},
        {"google", "", "INVALID_PROVIDER_TOKEN"},
        {"twitter", devToken("google", "g-4", "gia@example.com"), "WRONG_PROVIDER"},
    };
    for (const Case& c : cases) {
        const AuthenticationResponse r = signInWith(c.provider, c.token);
        EXPECT_FALSE(r.Succeeded) << c.code;
        EXPECT_EQ(r.ErrorMessage.value_or(""), c.code);
    }
}

TEST_F(ServerTest, OutsideDevelopmentModeProviderSignInIsNotConfigured) {
    // The setting is changed first and the server started afterwards, so that it runs with the new
    // value. The token is of the same kind that development mode accepts.
    settings.developmentMode = false;
    startServer();
    const AuthenticationResponse r = signInWith("google", devToken("google", "g-1", "gia@example.com"));
    EXPECT_FALSE(r.Succeeded);
    EXPECT_EQ(r.ErrorMessage.value_or(""), "PROVIDER_VERIFICATION_NOT_CONFIGURED");
}

TEST_F(ServerTest, LinkingProvidersToTheSignedInAccount) {
    // Without a sign-in there is nothing to link to.
    EXPECT_EQ(link("google", devToken("google", "g-1", "x@example.com")).ErrorMessage.value_or(""),
              "USER_NOT_SIGNED_IN");
    // Creates another account that owns the Facebook id f-other, needed for the refusal further
    // down, and then signs out.
    ASSERT_TRUE(signInWith("facebook", devToken("facebook", "f-other", "fay@example.com")).Succeeded);
    ASSERT_TRUE(signOut().Succeeded);

    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    // The token's address differs from the account's: linking goes by the signed-in session, not
    // by a matching email.
    const AuthenticationResponse linked = link("google", devToken("google", "g-ana", "ana.g@example.com"));
    ASSERT_TRUE(linked.Succeeded) << linked.ErrorMessage.value_or("");
    EXPECT_EQ(linked.User->GoogleProviderId, "g-ana");
    ASSERT_TRUE(linked.GameUserData.has_value());

    // A different Google id, so the refusal is about the account already having a Google link and
    // not about this id being taken.
    EXPECT_EQ(link("google", devToken("google", "g-ana2", "x@example.com")).ErrorMessage.value_or(""),
              "PROVIDER_ALREADY_LINKED");
    // This account has no Facebook link yet. The refusal comes from f-other belonging to the first
    // account.
    EXPECT_EQ(link("facebook", devToken("facebook", "f-other", "x@example.com")).ErrorMessage.value_or(""),
              "ACCOUNT_EXISTS_WITH_PROVIDER");
    // While linking, an unreadable token gets the general link failure and not the
    // INVALID_PROVIDER_TOKEN of a sign-in.
    EXPECT_EQ(link("facebook", "garbage.token").ErrorMessage.value_or(""), "LINK_PROVIDER_FAILED");
    // The linked Google account now signs in to the same account.
    ASSERT_TRUE(signOut().Succeeded);
    const AuthenticationResponse viaGoogle =
        signInWith("google", devToken("google", "g-ana", "ana.g@example.com"));
    ASSERT_TRUE(viaGoogle.Succeeded);
    // The account's own address comes back, not the one in the Google token, which proves that the
    // existing account was found.
    EXPECT_EQ(viaGoogle.User->Email, "ana@example.com");
    // An account made with Google cannot link Google.
    ASSERT_TRUE(signInWith("google", devToken("google", "g-gia", "gia@example.com")).Succeeded);
    EXPECT_EQ(link("google", devToken("google", "g-x", "x@example.com")).ErrorMessage.value_or(""),
              "PROVIDER_USED_FOR_SIGNUP");
}

// --- Verification codes and password reset ---------------------------------------------------------

TEST_F(ServerTest, VerificationCodesGoToTheLogNotTheClientAndVerifyTheAccount) {
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    const std::string body = R"({"email":"ana@example.com"})";
    // Has to exist before the request, since the code is read from the lines it captures.
    LogCapture log(true);
    const Answer requested = call("POST", "api/auth/requestEmailVerification", body);
    ASSERT_NE(recordOf(requested).find("\"Succeeded\":true"), std::string::npos) << recordOf(requested);
    const std::string code = loggedValue(log, "verification code");
    ASSERT_EQ(code.size(), 6u);
    // The code is looked for in the raw body as well as in the record, so that it cannot slip out
    // through another part of the reply.
    EXPECT_EQ(requested.body.find(code), std::string::npos);
    EXPECT_EQ(recordOf(requested).find(code), std::string::npos);

    // One code per five minutes.
    EXPECT_EQ(parse(call("POST", "api/auth/requestEmailVerification", body)).ErrorMessage.value_or(""),
              "CANNOT_REQUEST_VERIFICATION_YET");
    // Exactly five minutes is already enough for a new code.
    backend().clock().advance(std::chrono::minutes(5));
    ASSERT_TRUE(parse(call("POST", "api/auth/requestEmailVerification", body)).Succeeded);
    // Both codes are in the log by now, and loggedValue returns the later one.
    const std::string second = loggedValue(log, "verification code");

    const auto verify = [&](const std::string& c) {
        return parse(
            call("POST", "api/auth/verifyAccount", R"({"email":"ana@example.com","code":")" + c + "\"}"));
    };
    // The length is right but the letter is not, so this fails on its form with INVALID_CODE. A
    // well-formed wrong code gets INCORRECT_CODE.
    EXPECT_EQ(verify("12345a").ErrorMessage.value_or(""), "INVALID_CODE");
    // Picks a code sure to be wrong: 000000, or 111111 in the rare case that 000000 is the real
    // one.
    const std::string wrong = second == "000000" ? "111111" : "000000";
    EXPECT_EQ(verify(wrong).ErrorMessage.value_or(""), "INCORRECT_CODE");
    // Two random codes can be equal by chance, and then the old one would be accepted. At most
    // three bad tries are made before the right one, fewer than the five that use up a code.
    if (code != second) {
        EXPECT_EQ(verify(code).ErrorMessage.value_or(""), "INCORRECT_CODE") << "a new code replaces the old";
    }
    const AuthenticationResponse ok = verify(second);
    ASSERT_TRUE(ok.Succeeded) << ok.ErrorMessage.value_or("");
    EXPECT_TRUE(ok.User->EmailConfirmed);
    EXPECT_TRUE(ok.GameUserData.has_value()) << "the session's game data comes along";
    // Once the account is verified, the state of the account is reported first, even for the code
    // that was just accepted.
    EXPECT_EQ(verify(second).ErrorMessage.value_or(""), "EMAIL_ALREADY_VERIFIED");
    EXPECT_EQ(parse(call("POST", "api/auth/requestEmailVerification", body)).ErrorMessage.value_or(""),
              "EMAIL_ALREADY_VERIFIED");
}

TEST_F(ServerTest, AVerificationCodeSurvivesOnlyFiveWrongTries) {
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    LogCapture log(true);
    ASSERT_TRUE(
        parse(call("POST", "api/auth/requestEmailVerification", R"({"email":"ana@example.com"})")).Succeeded);
    const std::string code = loggedValue(log, "verification code");
    // Chosen so that it cannot equal the real code, which would verify the account in the middle
    // of the loop.
    const std::string wrong = code == "999999" ? "888888" : "999999";
    // These five tries use up the code. Each is answered alike, with no hint of how many are left.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(parse(call("POST", "api/auth/verifyAccount",
                             R"({"email":"ana@example.com","code":")" + wrong + "\"}"))
                      .ErrorMessage.value_or(""),
                  "INCORRECT_CODE");
    }
    // The sixth try carries the right code and still fails, with the same answer as a wrong one.
    EXPECT_EQ(
        parse(call("POST", "api/auth/verifyAccount", R"({"email":"ana@example.com","code":")" + code + "\"}"))
            .ErrorMessage.value_or(""),
        "INCORRECT_CODE");
}

TEST_F(ServerTest, VerificationAndResetRefusals) {
    // An account made through a provider has no password here and its address is already
    // confirmed, so both the verification and the reset request are turned down.
    ASSERT_TRUE(signInWith("google", devToken("google", "g-1", "gia@example.com")).Succeeded);
    const auto post = [&](const char* path, const std::string& body) {
        return parse(call("POST", path, body)).ErrorMessage.value_or("");
    };
    EXPECT_EQ(post("api/auth/requestEmailVerification", R"({"email":"gia@example.com"})"),
              "CANNOT_REQUEST_VERIFICATION_IN_NON_EMAIL_ACCOUNTS");
    EXPECT_EQ(post("api/auth/requestPasswordReset", R"({"email":"gia@example.com"})"),
              "CANNOT_RESET_PASSWORD_IN_NON_EMAIL_ACCOUNTS");
    EXPECT_EQ(post("api/auth/requestPasswordReset", R"({"email":"nobody@example.com"})"),
              "USER_DOES_NOT_EXIST");
    // The address is malformed, so the answer concerns its form and not a missing account.
    EXPECT_EQ(post("api/auth/requestEmailVerification", R"({"email":"bad"})"), "INVALID_EMAIL");
    // The code has six digits, so the refusal must come from the unknown address and not from the
    // code's form.
    EXPECT_EQ(post("api/auth/verifyAccount", R"({"email":"nobody@example.com","code":"123456"})"),
              "USER_DOES_NOT_EXIST");
}

TEST_F(ServerTest, APasswordResetLinkInTheLogSetsANewPassword) {
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    LogCapture log(true);
    ASSERT_TRUE(
        parse(call("POST", "api/auth/requestPasswordReset", R"({"email":"ana@example.com"})")).Succeeded);
    // Asking again at once is refused, and the link from the first request stays valid, as the
    // steps below show.
    EXPECT_EQ(parse(call("POST", "api/auth/requestPasswordReset", R"({"email":"ana@example.com"})"))
                  .ErrorMessage.value_or(""),
              "CANNOT_REQUEST_RESET_YET");
    const std::string link = loggedValue(log, "password reset link");
    // The base address already ends in a slash, so the path is joined without one. The @ of the
    // address is percent-encoded as %40.
    ASSERT_EQ(link.rfind(backend().baseUrl() + "reset-password?email=ana%40example.com&code=", 0), 0u)
        << link;
    // Cuts off the base address and leaves the path and query that getRaw requests.
    const std::string query = link.substr(backend().baseUrl().size());
    // The marker "&code=" is six characters long and the code is the last parameter, so the rest
    // of the link is the code.
    const std::string code = link.substr(link.find("&code=") + 6);

    // Opening the form does not use up the link: the same code is still accepted by a later
    // submit.
    const engine::HttpResponse form = getRaw(query);
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.body.find("<form method=\"post\""), std::string::npos);

    // Posts what the browser form would send, with the password repeated. In this encoding a plus
    // sign stands for a space, so the new password is later typed with spaces.
    const auto submit = [&](const std::string& c, const std::string& password) {
        return postRaw(*clientPtr, "reset-password",
                       "email=ana%40example.com&code=" + c + "&password=" + password + "&repeat=" + password,
                       "application/x-www-form-urlencoded");
    };
    // The order matters: a password that is too short and an unknown code are both refused first,
    // and neither may spend the real link. The third submit then succeeds, and the fourth shows
    // that success does spend it.
    EXPECT_EQ(submit(code, "short").status, 400);
    EXPECT_EQ(submit("not-the-code", "a+brand+new+password").status, 400);
    EXPECT_EQ(submit(code, "a+brand+new+password").status, 200);
    EXPECT_EQ(submit(code, "a+brand+new+password").status, 400) << "a link is used once";

    // The session from the sign-up was still open until the reset, so this 401 shows that it was
    // ended on the server.
    EXPECT_EQ(call("GET", "api/user/refreshConnectedGames").status, 401) << "a reset ends every session";
    EXPECT_EQ(signIn("ana@example.com", kPassword).ErrorMessage.value_or(""), "WRONG_PASSWORD");
    EXPECT_TRUE(signIn("ana@example.com", "a brand new password").Succeeded);
}

TEST_F(ServerTest, OutsideDevelopmentModeCodesAreNotWrittenToTheLog) {
    // Followed by a restart, so that the sign-up and the request below run against a server
    // outside development mode.
    settings.developmentMode = false;
    startServer();
    ASSERT_TRUE(signUp("ana@example.com", kPassword).Succeeded);
    LogCapture log(true);
    // The request itself still succeeds, although no mail goes out.
    ASSERT_TRUE(
        parse(call("POST", "api/auth/requestEmailVerification", R"({"email":"ana@example.com"})")).Succeeded);
    // An empty string means that no line carried the development-mode marker for a code.
    EXPECT_EQ(loggedValue(log, "verification code"), "");
    // The log must still tell the operator that the code went nowhere, since the client was told
    // that the request succeeded.
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Warning,
                     "no mail service is configured: the verification code for an account was not sent"));
}

} // namespace
} // namespace pirrowick::testing
