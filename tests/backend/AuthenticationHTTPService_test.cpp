/*
 * Drives the authentication service against a local capture server and checks both the requests it
 * sends and what it does with the answers. A test scripts a reply, calls the service with a
 * counting handler, and polls the client until the handler has run. It then inspects the recorded
 * requests, the stored settings and notifications, and the order of the events. Replies and POST
 * bodies travel as enciphered text inside a small JSON envelope, which the fixture wraps and
 * unwraps. Settings and notifications are static state shared by the whole process, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/AuthenticationHTTPService.hpp"
#include "backend/EncryptedSave.hpp"
#include "backend/StringCipher.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "economy/GameSettings.hpp"
#include "economy/StoreFixture.hpp"
#include "notifications/GameNotificationManager.hpp"
#include "platform/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/types/Json.hpp"
#include "support/CaptureServer.hpp"
#include "support/Pump.hpp"

namespace pirrowick {
namespace {

using engine::JsonValue;
using testing::CapturedRequest;
using testing::CaptureServer;
using testing::ScriptedReply;

// Settings as the back-end sends them, at `version`, with caps that tell them from the defaults.
std::string settingsJson(int version) {
    // The tests recognise these settings by MaxOfflinePoints: 777 means they were applied, while
    // the built-in fallback has 15000. `version` lets a test tell which answer was stored.
    return "{\"GameId\":\"qelvaro\",\"Mediation\":[2,0],\"isDisabled\":false,\"Version\":" + std::to_string(version) +
           ",\"PointsExchangeRateUSD\":2000000.0,\"DefaultECPM\":0.75,\"PangleDefaultECPM\":1.5,"
           "\"MaxAcceptedECPM\":25.0,\"MinReward\":40,\"RewardedAdEarningsToPoints\":0.5,"
           "\"InterstitialAdEarningsToPoints\":0.3,\"MaxPointsPerUpdate\":30000,\"MaxOfflinePoints\":777,"
           "\"MaxPendingPoints\":50000,\"RequiredAndroidVersion\":3,\"RequirediOSVersion\":4,"
           "\"iOSVersionInReview\":5,\"UseAads\":true}";
}

// Version 6 and a single unseen entry: once applied, the manager reports version 6 and one new
// notification.
const std::string kNotificationsJson =
    "{\"Version\":6,\"List\":[{\"Id\":1,\"Type\":1,\"Seen\":false,\"Title\":\"Hello\",\"Message\":\"News\","
    "\"CreatedAt\":\"2024-04-01T00:00:00Z\"}]}";

const std::string kUserJson = "{\"Email\":\"ana@example.com\",\"Username\":\"ana_01\",\"provider\":\"email\"}";

// What one call handed to its handler.
struct Outcome {
    // Counted rather than flagged, so that a handler called twice is noticed.
    int calls = 0;
    AuthenticationResponse response;

    // The returned handler holds a pointer to this Outcome, which must therefore stay at the same
    // address until the call has been answered.
    AuthenticationHTTPService::ResultHandler handler() {
        return [this](const AuthenticationResponse& r) {
            ++calls;
            response = r;
        };
    }
};

// Fixture with a server, a client that accepts the server's certificate authority, and the service
// under test. The order of the members matters: the client's options read from the server, and the
// service is built on the client, so each must be declared after what it uses.
class AuthenticationHTTPServiceTest : public testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        GameNotificationManager::resetRunState();
        pointAt(server.baseUrl());
        // Registered for every test, unlike the settings listeners, so "notifications" can appear
        // in `events` even where a test never asked to watch anything.
        GameNotificationManager::addOnNotificationUpdateCompleted([this] { events.push_back("notifications"); });
    }
    // The base fixture is torn down last, mirroring SetUp, where it came first.
    void TearDown() override {
        GameNotificationManager::resetRunState();
        ZentaGamesConstants::resetSettings();
        StoreFixture::TearDown();
    }

    // Takes the build's settings and changes just what routes calls to the test server: production
    // mode, the production address and the CA file. Offline tests call it again with an unused
    // port, replacing the address set in SetUp.
    void pointAt(const std::string& baseUrl) {
        ZentaGamesSettings s = ZentaGamesSettings::fromBuild();
        s.isDevelopment = false;
        s.serverUrlProduction = baseUrl;
        s.caFile = server.caFile().string();
        ZentaGamesConstants::setSettings(s);
    }

    // Listens to this Initialize's settings events (they are one-shot).
    void watchSettings() {
        // A test that causes several initialisations must call this before each one, or the later
        // ones leave no trace in `events`.
        GameSettings::addOnEarlyInitializationCompleted([this] { events.push_back("early"); });
        GameSettings::addOnInitializationCompleted([this] { events.push_back("settings"); });
    }

    // The cipher text is placed between the quotes without escaping, so it must not contain a
    // quote or a backslash.
    std::string envelope(const std::string& plain) const {
        return "{\"data\":\"" + StringCipher::Encrypt(plain, StringCipher::passPhrase()) + "\"}";
    }

    // Scripts a successful transport reply for one method and path; whether the call itself
    // succeeded is decided by `Succeeded` inside `plain`.
    void answer(const std::string& method, const std::string& path, const std::string& plain) {
        server.reply(method, path, ScriptedReply::json(envelope(plain)));
    }

    // The record inside a request's envelope.
    std::string recordOf(const CapturedRequest& request) const {
        // Reverses `envelope`, and also checks that "data" is the sole member, so nothing travels
        // in the clear beside it. A malformed body records a failure and yields an empty string,
        // letting the caller's comparison fail as well.
        const JsonValue body = JsonValue::parse(request.body);
        EXPECT_TRUE(body.isObject());
        EXPECT_EQ(body.members().size(), 1u);
        const JsonValue* data = body.find("data");
        if (data == nullptr || !data->isString()) {
            ADD_FAILURE() << "no envelope: " << request.body;
            return {};
        }
        return StringCipher::Decrypt(data->asString(), StringCipher::passPhrase());
    }

    void wait(const std::function<bool()>& done) {
        // On a timeout ASSERT_TRUE leaves this helper alone; the test body carries on, so checks
        // after a wait may fail too.
        ASSERT_TRUE(testing::pumpUntil(client, done));
        for (int i = 0; i < 3; ++i) {
            client.poll(); // a second call of a handler would show now
        }
    }
    // The usual form for a single call: waits for the first answer, then requires that the extra
    // polls brought no second one.
    void wait(Outcome& outcome) {
        wait([&] { return outcome.calls > 0; });
        EXPECT_EQ(outcome.calls, 1);
    }

    CapturedRequest onlyRequest() const {
        // Counts all requests since the last clearRequests, so a test making a second call must
        // clear first. With no request at all, a blank one is returned and the caller's checks
        // fail without reading past the end.
        const auto seen = server.requests();
        EXPECT_EQ(seen.size(), 1u);
        return seen.empty() ? CapturedRequest{} : seen.back();
    }

    CaptureServer server;
    engine::HttpClient client{engine::HttpClient::Options{.caFile = server.caFile()}};
    AuthenticationHTTPService service{client};
    std::vector<std::string> events;
};

// --- Configuration fetch ---------------------------------------------------------------------------

TEST_F(AuthenticationHTTPServiceTest, GuestFetchSendsTheNeverStoredVersionsAndAppliesTheAnswer) {
    // The reply has to be scripted before the call, since the request may go out as soon as the
    // client is polled.
    answer("GET", "/api/ServerStatus/status",
           "{\"Succeeded\":true,\"gameSettings\":" + settingsJson(2) + ",\"NotificationsData\":" + kNotificationsJson +
               "}");
    watchSettings();
    int completions = 0;
    service.FetchServerConfig([&] {
        ++completions;
        events.push_back("completed");
    });
    wait([&] { return completions > 0; });
    EXPECT_EQ(completions, 1);

    const CapturedRequest r = onlyRequest();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/api/ServerStatus/status");
    // With nothing stored, the settings version is sent as -1 but the notifications version as 0.
    EXPECT_EQ(r.query, "gameId=qelvaro&gameSettingsVersion=-1&notificationsVersion=0");
    EXPECT_EQ(r.body, "");

    // Settings come first, then notifications, and the caller's completion last, so code run on
    // completion already sees both applied.
    EXPECT_EQ(events, (std::vector<std::string>{"early", "settings", "notifications", "completed"}));
    EXPECT_EQ(GameSettings::getSavedVersion(), 2);
    EXPECT_EQ(GameSettings::Instance()->MAX_OFFLINE_POINTS, 777);
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 6);
    EXPECT_EQ(GameNotificationManager::GetNewNotificationCount(), 1);
}

TEST_F(AuthenticationHTTPServiceTest, FetchSendsTheStoredVersions) {
    // The 12 is the version argument, which the query and the final check expect back. It is
    // stored before the fetch, as is the notifications version 33 below.
    GameSettings::Initialize(std::nullopt, false, 1, 1, 1, 1, 1, 0.1, 0.1, 1, 1, 1, 12, -1, -1, -1, true);
    NotificationsDataDTO n;
    n.Version = 33;
    GameNotificationManager::UpdateNotifications(n);
    answer("GET", "/api/ServerStatus/status", "{\"Succeeded\":true}");
    int completions = 0;
    service.FetchServerConfig([&] { ++completions; });
    wait([&] { return completions > 0; });
    EXPECT_EQ(onlyRequest().query, "gameId=qelvaro&gameSettingsVersion=12&notificationsVersion=33");
    EXPECT_EQ(GameSettings::Instance()->Version, 12) << "no settings sent: the stored ones stay";
}

TEST_F(AuthenticationHTTPServiceTest, FetchOfflineStillInitialisesAndCompletesOnce) {
    // Points at a port where nothing listens, so the connection itself fails.
    pointAt("https://127.0.0.1:" + std::to_string(CaptureServer::unusedPort()) + "/");
    watchSettings();
    int completions = 0;
    service.FetchServerConfig([&] {
        ++completions;
        events.push_back("completed");
    });
    wait([&] { return completions > 0; });
    EXPECT_EQ(completions, 1);
    // The same four events in the same order as an online fetch: callers waiting for
    // initialisation are not left hanging when offline.
    EXPECT_EQ(events, (std::vector<std::string>{"early", "settings", "notifications", "completed"}));
    ASSERT_NE(GameSettings::Instance(), nullptr);
    EXPECT_EQ(GameSettings::Instance()->Version, -1);
    EXPECT_EQ(GameSettings::Instance()->MAX_OFFLINE_POINTS, 15000);
    // The fallback lives in memory only. Were it saved, it would look like settings received from
    // the server.
    EXPECT_FALSE(EncryptedSave::hasKey("gameSettings"));
}

TEST_F(AuthenticationHTTPServiceTest, FetchTakesSettingsAndNotificationsOnlyFromASuccess) {
    // The answer carries full settings and notifications, so their absence afterwards can only
    // come from `Succeeded` being false.
    answer("GET", "/api/ServerStatus/status",
           "{\"Succeeded\":false,\"ErrorMessage\":\"MAINTENANCE\",\"gameSettings\":" + settingsJson(2) +
               ",\"NotificationsData\":" + kNotificationsJson + "}");
    int completions = 0;
    service.FetchServerConfig([&] { ++completions; });
    wait([&] { return completions > 0; });
    EXPECT_EQ(GameSettings::Instance()->Version, -1);
    EXPECT_EQ(GameSettings::getSavedVersion(), -1);
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 0);
    // Settings listeners were not added here, so this shows just that the notifications event
    // fires even when nothing new was applied.
    EXPECT_EQ(events, (std::vector<std::string>{"notifications"}));
}

// --- Provider sign-in ------------------------------------------------------------------------------

TEST_F(AuthenticationHTTPServiceTest, ProviderSignInUrlWithAndWithoutAPushToken) {
    answer("GET", "/api/auth/login", "{\"Succeeded\":true,\"User\":" + kUserJson + "}");
    Outcome first;
    service.SignInWithProvider("google", "eyJhbGciOi.eyJzdWIi.c2ln-_", first.handler());
    wait(first);
    // No push token is stored yet, so the notificationToken parameter is left out altogether.
    // Dots, hyphens and underscores in the token pass unescaped.
    EXPECT_EQ(onlyRequest().query,
              "provider=google&token=eyJhbGciOi.eyJzdWIi.c2ln-_&gameId=qelvaro&gameSettingsVersion=-1&"
              "notificationsVersion=0");
    EXPECT_TRUE(first.response.Succeeded);
    EXPECT_EQ(first.response.User->Email, "ana@example.com");

    // Without this, onlyRequest would count the first sign-in too.
    server.clearRequests();
    EncryptedSave::secureSave("fcm_token", std::optional<std::string>("fcm:AB/c+d="));
    Outcome second;
    service.SignInWithProvider("facebook", "EAAB x+y/z=", second.handler());
    wait(second);
    const CapturedRequest r = onlyRequest();
    EXPECT_EQ(r.path, "/api/auth/login");
    // Reserved characters are percent-encoded: a space becomes %20 rather than a plus sign, '+'
    // becomes %2B, '/' %2F, '=' %3D and ':' %3A. Left bare, a '+' could be read back as a space.
    EXPECT_EQ(r.query,
              "provider=facebook&token=EAAB%20x%2By%2Fz%3D&notificationToken=fcm%3AAB%2Fc%2Bd%3D&gameId=qelvaro&"
              "gameSettingsVersion=-1&notificationsVersion=0");
}

TEST_F(AuthenticationHTTPServiceTest, AFailedSignInStillAppliesItsSettingsButNotItsNotifications) {
    // A refused sign-in differs from a refused fetch: its settings are taken all the same, while
    // its notifications are ignored.
    answer("GET", "/api/auth/login",
           "{\"Succeeded\":false,\"ErrorMessage\":\"NON_LINKED_PROVIDER\",\"gameSettings\":" + settingsJson(3) +
               ",\"NotificationsData\":" + kNotificationsJson + "}");
    watchSettings();
    Outcome outcome;
    // Wraps the counting handler to record when the caller is told. The last event below must be
    // "handler", after the settings and notifications steps.
    service.SignInWithProvider("google", "token", [&](const AuthenticationResponse& r) {
        events.push_back("handler");
        outcome.handler()(r);
    });
    wait(outcome);
    EXPECT_FALSE(outcome.response.Succeeded);
    EXPECT_EQ(outcome.response.ErrorMessage, "NON_LINKED_PROVIDER");
    EXPECT_EQ(GameSettings::getSavedVersion(), 3);
    EXPECT_EQ(GameSettings::Instance()->MAX_OFFLINE_POINTS, 777);
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"early", "settings", "notifications", "handler"}));
}

TEST_F(AuthenticationHTTPServiceTest, ASettingsHandlerThatRaisesDoesNotCostTheCallerItsAnswer) {
    engine::LogCapture capture(true);
    answer("GET", "/api/auth/login",
           "{\"Succeeded\":true,\"User\":" + kUserJson + ",\"gameSettings\":" + settingsJson(3) +
               ",\"NotificationsData\":" + kNotificationsJson + "}");
    // This reply serves the second half of the test and carries no settings, so the fetch has to
    // initialise from what is already stored.
    answer("GET", "/api/ServerStatus/status", "{\"Succeeded\":true}");
    // Thrown from inside the service's own handling of the answer. The sign-in must still store
    // version 3, apply the notifications and call its handler.
    GameSettings::addOnEarlyInitializationCompleted([] { throw std::runtime_error("version gate failed"); });
    Outcome outcome;
    service.SignInWithProvider("google", "token", outcome.handler());
    wait(outcome);
    EXPECT_TRUE(outcome.response.Succeeded);
    EXPECT_EQ(GameSettings::getSavedVersion(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"notifications"})) << "the notifications are applied all the same";
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 6);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error,
                                 "AuthenticationHTTPService: applying the game settings raised: version gate failed"));

    // An int is not derived from std::exception, so catching that type alone would let this one
    // escape.
    GameSettings::addOnInitializationCompleted([] { throw 7; });
    int completions = 0;
    service.FetchServerConfig([&] { ++completions; });
    wait([&] { return completions > 0; });
    EXPECT_EQ(completions, 1);
    // One entry from the sign-in and one from the fetch: neither exception stopped the step after
    // it.
    EXPECT_EQ(events, (std::vector<std::string>{"notifications", "notifications"}));
}

TEST_F(AuthenticationHTTPServiceTest, SettingsWithMissingMembersAreTakenAsZero) {
    // Only two members are sent. The others must become zero or false and must not be filled from
    // the fallback, whose values differ.
    answer("GET", "/api/auth/login",
           "{\"Succeeded\":true,\"gameSettings\":{\"Version\":1,\"PointsExchangeRateUSD\":1000000.0}}");
    Outcome outcome;
    service.SignInWithProvider("google", "token", outcome.handler());
    wait(outcome);
    EXPECT_EQ(GameSettings::Instance()->Version, 1);
    EXPECT_FALSE(GameSettings::Instance()->UseAads);
    EXPECT_EQ(GameSettings::Instance()->MAX_POINTS_PER_UPDATE, 0);
}

// --- Email sign-in and sign-up ---------------------------------------------------------------------

TEST_F(AuthenticationHTTPServiceTest, EmailSignInAndSignUpPostTheSameRecordToTheirEndpoints) {
    answer("POST", "/api/auth/loginEmail",
           "{\"Succeeded\":true,\"User\":" + kUserJson + ",\"NotificationsData\":" + kNotificationsJson + "}");
    answer("POST", "/api/auth/createAccountWithEmail", "{\"Succeeded\":false,\"ErrorMessage\":\"USER_ALREADY_REGISTERED\"}");
    Outcome signIn;
    Outcome signUp;
    // Both calls are made before any polling. The sign-in's answer brings notifications version 6,
    // yet both records are expected to carry version 0.
    service.SignInWithEmail("ana@example.com", "cGDqg9fhigIgXdD=", false, signIn.handler());
    service.SignInWithEmail("ana@example.com", "cGDqg9fhigIgXdD=", true, signUp.handler());
    // Two calls are in flight and may be answered in either order, so both are awaited and the
    // checks below do not rely on which request came first.
    wait([&] { return signIn.calls > 0 && signUp.calls > 0; });
    EXPECT_EQ(signIn.calls, 1);
    EXPECT_EQ(signUp.calls, 1);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    // Compared as text, so the order of the members counts too. A missing push token is sent as
    // null here, whereas the provider sign-in URL omits it.
    const std::string expected =
        "{\"email\":\"ana@example.com\",\"password\":\"cGDqg9fhigIgXdD=\",\"notificationToken\":null,"
        "\"gameId\":\"qelvaro\",\"gameSettingsVersion\":-1,\"notificationsVersion\":0}";
    for (const CapturedRequest& r : seen) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.query, "");
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        EXPECT_EQ(recordOf(r), expected) << r.path;
    }
    // Shows that each endpoint was used once, without assuming an order of arrival.
    EXPECT_NE(seen[0].path, seen[1].path);
    EXPECT_TRUE(signIn.response.Succeeded);
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 6) << "a successful sign-in brings notifications";
    EXPECT_EQ(signUp.response.ErrorMessage, "USER_ALREADY_REGISTERED");
}

TEST_F(AuthenticationHTTPServiceTest, EmailBodyCarriesTheStoredPushToken) {
    EncryptedSave::secureSave("fcm_token", std::optional<std::string>("push-1"));
    answer("POST", "/api/auth/loginEmail", "{\"Succeeded\":true}");
    Outcome outcome;
    service.SignInWithEmail("zo\xC3\xAB@example.org", "cA==", false, outcome.handler());
    wait(outcome);
    EXPECT_EQ(recordOf(onlyRequest()),
              "{\"email\":\"zo\xC3\xAB@example.org\",\"password\":\"cA==\",\"notificationToken\":\"push-1\","
              "\"gameId\":\"qelvaro\",\"gameSettingsVersion\":-1,\"notificationsVersion\":0}");
}

// --- Every kind of answer --------------------------------------------------------------------------

struct AnswerCase {
    const char* name;
    // Takes the envelope function as a parameter because the table exists without a fixture; each
    // fixture passes in its own when it builds the reply.
    std::function<ScriptedReply(const std::function<std::string(const std::string&)>& envelope)> reply;
    const char* error; // the code the handler gets; nullptr when the response passes unchanged
};

// The table is built on the first call and kept for the rest of the run. Its rows go from broken
// transport bodies, through text that deciphers but is not a valid response, to a proper refusal
// sent with status 500.
const std::vector<AnswerCase>& answerCases() {
    static const std::vector<AnswerCase> cases = {
        {"EmptyBody", [](auto&) { return ScriptedReply::json(""); }, "UNKNOWN_ERROR"},
        {"HtmlPage", [](auto&) { return ScriptedReply::text("<html>502</html>", "text/html", 502); }, "UNKNOWN_ERROR"},
        {"NullData", [](auto&) { return ScriptedReply::json("{\"data\":null}"); }, "UNKNOWN_ERROR"},
        {"WrongPassPhrase",
         [](auto&) {
             // A well-formed envelope whose content was enciphered with another pass phrase, so
             // the failure arises at deciphering and not at parsing the outer JSON.
             return ScriptedReply::json("{\"data\":\"" +
                                        StringCipher::Encrypt("{\"Succeeded\":true}", "AnotherPassPhrase") + "\"}");
         },
         "UNKNOWN_ERROR"},
        {"DecipheredNotJson", [](auto& env) { return ScriptedReply::json(env("Service unavailable")); }, "UNKNOWN_ERROR"},
        {"DecipheredJsonNull", [](auto& env) { return ScriptedReply::json(env("null")); }, "UNKNOWN_ERROR"},
        {"DecipheredArray", [](auto& env) { return ScriptedReply::json(env("[{\"Succeeded\":true}]")); }, "UNKNOWN_ERROR"},
        {"DecipheredWrongTypes", [](auto& env) { return ScriptedReply::json(env("{\"Succeeded\":{}}")); }, "UNKNOWN_ERROR"},
        {"DecipheredNetworkErrorText", [](auto& env) { return ScriptedReply::json(env("NETWORK_ERROR")); }, "NETWORK_ERROR"},
        {"ServerErrorWithEnvelope",
         [](auto& env) { return ScriptedReply::json(env("{\"Succeeded\":false,\"ErrorMessage\":\"WRONG_PASSWORD\"}"), 500); },
         nullptr},
        {"DroppedConnection", [](auto&) { return ScriptedReply::dropAfterHeaders(); }, "NETWORK_ERROR"},
    };
    return cases;
}

// Runs each test once per row of the table, with the server giving that row's answer to whatever
// is requested.
class AnswerKinds : public AuthenticationHTTPServiceTest, public ::testing::WithParamInterface<AnswerCase> {
protected:
    void SetUp() override {
        AuthenticationHTTPServiceTest::SetUp();
        const auto env = [this](const std::string& plain) { return envelope(plain); };
        // The reply is built once, when the lambda is created, and a copy is returned for each
        // request, so tests that make several calls get the same answer every time.
        server.replyWith([reply = GetParam().reply(env)](const CapturedRequest&) { return reply; });
    }

    void expectOutcome(const Outcome& outcome) {
        EXPECT_EQ(outcome.calls, 1);
        // A row with an error code expects a response made by the client, with no user and no
        // token. The one row without a code is a genuine refusal, whose own message must come
        // through despite its status of 500.
        if (GetParam().error != nullptr) {
            EXPECT_FALSE(outcome.response.Succeeded);
            EXPECT_EQ(outcome.response.ErrorMessage, GetParam().error);
            EXPECT_FALSE(outcome.response.User.has_value());
            EXPECT_EQ(outcome.response.NotificationToken, "");
        } else {
            EXPECT_FALSE(outcome.response.Succeeded);
            EXPECT_EQ(outcome.response.ErrorMessage, "WRONG_PASSWORD");
        }
    }
};

TEST_P(AnswerKinds, SignInsFallBackToStoredSettingsAndReportOnce) {
    engine::LogCapture capture(true);
    // First pass by email, second by provider: both ways of signing in must treat a bad answer
    // alike.
    for (int which = 0; which < 2; ++which) {
        events.clear();
        // Added again on each pass, because the listeners are used up by the initialisation of the
        // pass before.
        watchSettings();
        Outcome outcome;
        if (which == 0) {
            service.SignInWithEmail("ana@example.com", "cA==", false, outcome.handler());
        } else {
            service.SignInWithProvider("google", "token", outcome.handler());
        }
        wait(outcome);
        expectOutcome(outcome);
        EXPECT_EQ(events, (std::vector<std::string>{"early", "settings", "notifications"}));
        ASSERT_NE(GameSettings::Instance(), nullptr);
        // No row carries settings and none are stored, so the fallback with version -1 is in use.
        EXPECT_EQ(GameSettings::Instance()->Version, -1);
    }
}

TEST_P(AnswerKinds, OtherCallsReportOnceAndTouchNothing) {
    engine::LogCapture capture(true);
    // Each entry takes its handler by value and moves it into the service, so one loop can run
    // calls with different arguments.
    const std::vector<std::function<void(AuthenticationHTTPService::ResultHandler)>> calls = {
        [&](auto h) { service.LinkProvider("google", "token", std::move(h)); },
        [&](auto h) { service.RequestPasswordReset("ana@example.com", std::move(h)); },
        [&](auto h) { service.RequestEmailVerification("ana@example.com", std::move(h)); },
        [&](auto h) { service.VerifyEmailAccount("ana@example.com", "123456", std::move(h)); },
        [&](auto h) { service.SignOut(std::move(h)); },
    };
    // Once is enough here: the listeners should never fire, so they stay in place for all five
    // calls.
    watchSettings();
    for (const auto& call : calls) {
        Outcome outcome;
        call(outcome.handler());
        // Must finish before the loop body ends, since the service's handler points at the local
        // `outcome`.
        wait(outcome);
        expectOutcome(outcome);
    }
    EXPECT_TRUE(events.empty()) << "no settings or notifications events";
    // Still null, which proves that none of these calls initialised the settings, not even with
    // the fallback.
    EXPECT_EQ(GameSettings::Instance(), nullptr);
}

TEST_P(AnswerKinds, FetchCompletesOnceAfterTheFallback) {
    engine::LogCapture capture(true);
    watchSettings();
    int completions = 0;
    // This callback receives no response, so a failed fetch shows itself only through the events
    // and the completion count.
    service.FetchServerConfig([&] {
        ++completions;
        events.push_back("completed");
    });
    wait([&] { return completions > 0; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"early", "settings", "notifications", "completed"}));
}

// Eleven rows and three tests give 33 runs. The row's name becomes the test's suffix, such as
// ".../EmptyBody", so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, AnswerKinds, ::testing::ValuesIn(answerCases()),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(AuthenticationHTTPServiceTest, NothingListeningIsANetworkError) {
    pointAt("https://127.0.0.1:" + std::to_string(CaptureServer::unusedPort()) + "/");
    Outcome signIn;
    Outcome signOut;
    service.SignInWithEmail("ana@example.com", "cA==", false, signIn.handler());
    service.SignOut(signOut.handler());
    // Both failures are awaited together, so one refused connection must not swallow the answer to
    // the other call.
    wait([&] { return signIn.calls > 0 && signOut.calls > 0; });
    EXPECT_EQ(signIn.response.ErrorMessage, "NETWORK_ERROR");
    EXPECT_EQ(signOut.response.ErrorMessage, "NETWORK_ERROR");
    EXPECT_EQ(signIn.calls, 1);
    EXPECT_EQ(signOut.calls, 1);
}

// --- Link, reset, verification, sign-out -----------------------------------------------------------

TEST_F(AuthenticationHTTPServiceTest, AccountCallsSendTheirExactRequests) {
    answer("GET", "/api/auth/linkProvider", "{\"Succeeded\":true,\"User\":" + kUserJson + "}");
    answer("POST", "/api/auth/requestPasswordReset", "{\"Succeeded\":true}");
    answer("POST", "/api/auth/requestEmailVerification", "{\"Succeeded\":false,\"ErrorMessage\":\"EMAIL_ALREADY_VERIFIED\"}");
    answer("POST", "/api/auth/verifyAccount", "{\"Succeeded\":false,\"ErrorMessage\":\"INCORRECT_CODE\"}");
    answer("GET", "/api/auth/signout", "{\"Succeeded\":true}");

    // One row per call, in calling order. `record` is the deciphered body and stays empty for GET
    // calls, which send none. Unlike the sign-ins, none of these requests carries the game id or
    // the stored versions.
    struct Expected {
        std::string method, path, query, record;
    };
    const std::vector<Expected> expected = {
        {"GET", "/api/auth/linkProvider", "provider=facebook&token=EAAB%2Bx", ""},
        {"POST", "/api/auth/requestPasswordReset", "", "{\"email\":\"ana@example.com\"}"},
        {"POST", "/api/auth/requestEmailVerification", "", "{\"email\":\"ana@example.com\"}"},
        {"POST", "/api/auth/verifyAccount", "", "{\"email\":\"ana@example.com\",\"code\":\"012345\"}"},
        {"GET", "/api/auth/signout", "", ""},
    };
    // Sized in advance: the handlers hold addresses of the elements, and a growing vector would
    // move them.
    std::vector<Outcome> outcomes(5);
    // Each call is awaited before the next is made, so the server sees them in the table's order
    // and they can be compared by index.
    service.LinkProvider("facebook", "EAAB+x", outcomes[0].handler());
    wait(outcomes[0]);
    service.RequestPasswordReset("ana@example.com", outcomes[1].handler());
    wait(outcomes[1]);
    service.RequestEmailVerification("ana@example.com", outcomes[2].handler());
    wait(outcomes[2]);
    // The code starts with a zero to show that it is sent as text; as a number it would lose that
    // digit.
    service.VerifyEmailAccount("ana@example.com", "012345", outcomes[3].handler());
    wait(outcomes[3]);
    service.SignOut(outcomes[4].handler());
    wait(outcomes[4]);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].method, expected[i].method) << i;
        EXPECT_EQ(seen[i].path, expected[i].path) << i;
        EXPECT_EQ(seen[i].query, expected[i].query) << i;
        if (expected[i].method == "POST") {
            EXPECT_EQ(recordOf(seen[i]), expected[i].record) << i;
        } else {
            EXPECT_EQ(seen[i].body, "") << i;
        }
    }
    EXPECT_EQ(outcomes[0].response.User->Email, "ana@example.com");
    EXPECT_TRUE(outcomes[1].response.Succeeded);
    EXPECT_EQ(outcomes[2].response.ErrorMessage, "EMAIL_ALREADY_VERIFIED");
    EXPECT_EQ(outcomes[3].response.ErrorMessage, "INCORRECT_CODE");
    EXPECT_TRUE(outcomes[4].response.Succeeded);
    // Three of these answers were successes, yet no notifications event followed: account calls
    // leave that state alone.
    EXPECT_TRUE(events.empty());
}

TEST_F(AuthenticationHTTPServiceTest, LinkAndSignOutRideOnTheSignInCookie) {
    // Built by hand because `answer` offers no way to add a header.
    ScriptedReply signedIn = ScriptedReply::json(envelope("{\"Succeeded\":true,\"User\":" + kUserJson + "}"));
    signedIn.headers.push_back({"Set-Cookie", "session=s3cr3t; Path=/; Secure; HttpOnly"});
    server.reply("POST", "/api/auth/loginEmail", signedIn);
    answer("GET", "/api/auth/linkProvider", "{\"Succeeded\":true}");
    answer("GET", "/api/auth/signout", "{\"Succeeded\":true}");

    Outcome signIn, link, signOut;
    service.SignInWithEmail("ana@example.com", "cA==", false, signIn.handler());
    // The answer has to arrive before the next call, as it is what brings the cookie that call
    // should send.
    wait(signIn);
    service.LinkProvider("google", "token", link.handler());
    wait(link);
    service.SignOut(signOut.handler());
    wait(signOut);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].header("Cookie").has_value());
    // Only the name and value go back; the path and the other attributes in Set-Cookie are
    // instructions to the client and are not sent. Sign-out sends the same cookie, so linking did
    // not use it up.
    EXPECT_EQ(seen[1].header("Cookie"), "session=s3cr3t");
    EXPECT_EQ(seen[2].header("Cookie"), "session=s3cr3t");
}

} // namespace
} // namespace pirrowick
