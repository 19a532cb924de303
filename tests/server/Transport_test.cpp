/*
 * Checks how the server answers at the level of HTTP and the envelope, before any game rule
 * matters: missing sign-in, unreadable bodies, unknown paths, what reaches the log, and the public
 * catalogue with its icons. Raw calls create situations that the game's client would not, and one
 * test sends overlapping requests through the game's own transport. Refusals are checked twice, by
 * status and by the deciphered record, because a client reads its error code from the record.
 */
#include "ServerFixture.hpp"
#include "backend/BaseHTTPService.hpp"
#include "backend/StringCipher.hpp"
#include "economy/UserRefreshGamesResponse.hpp"
#include "economy/UserResponse.hpp"
#include "platform/Log.hpp"
#include "server/records/MoreGamesResponse.hpp"
#include "support/Pump.hpp"

#include <gtest/gtest.h>
#include <string>

namespace pirrowick::testing {
namespace {

// Searches the deciphered text without parsing it, so it relies on JSON written without spaces.
// The closing quote makes the code match in full and not as the start of a longer one. An answer
// without a record never matches.
bool saysCode(const Answer& a, const std::string& code) {
    return a.record && a.record->find("\"Succeeded\":false") != std::string::npos &&
           a.record->find("\"ErrorMessage\":\"" + code + "\"") != std::string::npos;
}

TEST_F(ServerTest, CallsThatNeedASignInRefuseWithoutOne) {
    const std::pair<const char*, const char*> calls[] = {
        {"GET", "api/auth/linkProvider?provider=google&token=x"},
        {"POST", "api/user/setUsername"},
        {"POST", "api/user/setReferral"},
        {"GET", "api/user/refreshConnectedGames"},
        {"POST", "api/user/RegisterPoints"},
        {"POST", "api/user/SyncOfflinePoints"},
        {"POST", "api/user/deleteAccount"},
        {"POST", "api/withdraw/requestWithdraw"},
        {"GET", "api/withdraw/getWithdrawPriceQuotes"},
        {"GET", "api/withdraw/getUserPendingWithdraw"},
    };
    // A signed-in player on another client does not count.
    ASSERT_TRUE(signUp("ana@example.com", "correct horse battery").Succeeded);
    // The session cookie of the sign-up sits in the jar of `clientPtr`; this client starts with an
    // empty one.
    const auto stranger = newClient();
    for (const auto& [method, path] : calls) {
        // The record names a real account, to show that an email in the body does not replace a
        // session. Only the POST calls carry it, as callAs drops it for a GET.
        const Answer a = callAs(*stranger, method, path, std::string(R"({"UserEmail":"ana@example.com"})"));
        EXPECT_EQ(a.status, 401) << path;
        EXPECT_TRUE(saysCode(a, "USER_NOT_SIGNED_IN")) << path << ": " << a.record.value_or("(no envelope)");
    }
    // Checked apart from the list, because this refusal is recognised by a TotalWithdraws of -1
    // and not by an error code.
    const Answer history = callAs(*stranger, "GET", "api/withdraw/getWithdrawHistory");
    EXPECT_EQ(history.status, 401);
    EXPECT_NE(history.record.value_or("").find("\"TotalWithdraws\":-1"), std::string::npos);
}

TEST_F(ServerTest, ABodyThatDoesNotDecipherIsRefusedInTheEnvelope) {
    ASSERT_TRUE(signUp("ana@example.com", "correct horse battery").Succeeded);
    const std::string otherPhrase(60, 'Q');
    // A well-formed envelope sealed with another phrase, so it gets past the JSON and Base64 steps
    // and fails only at deciphering.
    const std::string wrongKey =
        "{\"data\":\"" + StringCipher::Encrypt(R"({"email":"ana@example.com"})", otherPhrase) + "\"}";
    const std::string bodies[] = {wrongKey,     "{\"data\":\"not base64!\"}", "{\"data\":null}", "{}",
                                  "plain text", "<html>proxy</html>"};
    // Must exist before the calls, or their warnings would be missed.
    engine::LogCapture log(true);
    for (const std::string& body : bodies) {
        const Answer a = postRaw(*clientPtr, "api/auth/requestEmailVerification", body);
        EXPECT_EQ(a.status, 400) << body;
        EXPECT_TRUE(saysCode(a, "INVALID_REQUEST")) << body;
    }
    // The log shows the path in lower case, although it was sent as requestEmailVerification.
    EXPECT_TRUE(log.contains(
        engine::LogLevel::Warning,
        "a request body that is no envelope or does not decipher: POST /api/auth/requestemailverification"));
    // A record that deciphers but is not the endpoint's record.
    EXPECT_TRUE(saysCode(call("POST", "api/auth/verifyAccount", "[1,2]"), "INVALID_REQUEST"));
}

TEST_F(ServerTest, TheGamesOwnTransportSpeaksToEveryKindOfEndpoint) {
    ASSERT_TRUE(signUp("ana@example.com", "correct horse battery").Succeeded);
    // Shares `clientPtr` and so its cookie jar, which makes these calls count as signed in.
    BaseHTTPService transport(*clientPtr);
    // Requests overlap: each keeps its own answer.
    std::optional<std::string> answers[3];
    int done = 0;
    // Builds a handler for one slot. The index is copied, because the parameter is gone by the
    // time an answer arrives; the array and the counter outlive the calls and are shared.
    const auto keep = [&](int i) {
        return [&, i](std::optional<std::string> text) {
            answers[i] = std::move(text);
            ++done;
        };
    };
    // A plain-text body (the username as typed), a GET on the session, and a call without a body.
    transport.Post("api/user/setUsername", "ana_plays", keep(0));
    transport.Get("api/user/refreshConnectedGames", keep(1));
    transport.Post("api/user/setReferral", "", keep(2));
    // All three requests are under way before the client is pumped. Counting the answers works
    // whatever order they come in.
    ASSERT_TRUE(pumpUntil(*clientPtr, [&] { return done == 3; }));
    ASSERT_TRUE(answers[0] && answers[1] && answers[2]);
    const auto named = engine::Json::deserialize<UserResponse>(*answers[0]);
    ASSERT_TRUE(named.Succeeded) << *answers[0];
    EXPECT_EQ(named.User->Username, "ana_plays");
    const auto games = engine::Json::deserialize<UserRefreshGamesResponse>(*answers[1]);
    EXPECT_TRUE(games.Succeeded);
    EXPECT_EQ(games.ConnectedGames, (std::vector<std::string>{"qelvaro"}));
    // The empty body gets as far as the referral check, which refuses it by its own code and not
    // as an unreadable request.
    EXPECT_EQ(engine::Json::deserialize<UserResponse>(*answers[2]).ErrorMessage, "INVALID_REFERRAL");
}

TEST_F(ServerTest, UnknownPathsAndMethodsAnswerInTheEnvelope) {
    const Answer missing = call("GET", "api/nothing/here");
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(saysCode(missing, "NOT_FOUND"));
    // The path exists but not for POST, hence 405 and not 404.
    const Answer wrongMethod = call("POST", "api/auth/signout", "{}");
    EXPECT_EQ(wrongMethod.status, 405);
    EXPECT_TRUE(saysCode(wrongMethod, "METHOD_NOT_ALLOWED"));
}

TEST_F(ServerTest, NothingOfAQueryOrBodyIsLogged) {
    engine::LogCapture log(true);
    ASSERT_TRUE(signInWith("google", devToken("google", "g-secret-subject", "gia@example.com")).Succeeded);
    ASSERT_TRUE(signUp("ana@example.com", "my secret password").Succeeded);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("g-secret-subject"), std::string::npos) << line;
        // Any logged query of the provider sign-in would contain this name, whatever the token
        // itself looks like.
        EXPECT_EQ(line.find("token="), std::string::npos) << line;
        EXPECT_EQ(line.find("secret password"), std::string::npos) << line;
    }
    // Shows that requests were captured at all; with an empty log the loop above would pass
    // without checking anything. The path is logged without its query.
    EXPECT_TRUE(log.contains("GET /api/auth/login 200"));
}

// --- Catalogue -------------------------------------------------------------------------------------

TEST_F(ServerTest, TheCatalogueListsTheSeededGamesAndServesTheirIcons) {
    const Answer a = call("GET", "api/serverstatus/allgames");
    ASSERT_EQ(a.status, 200);
    const auto r = engine::Json::deserialize<server::MoreGamesResponse>(a.record.value_or("{}"));
    EXPECT_TRUE(r.Succeeded);
    ASSERT_TRUE(r.GamesData.has_value());
    // Fatal on purpose: front() below needs a list that is not empty.
    ASSERT_EQ(r.GamesData->size(), 5u);
    EXPECT_EQ(r.GamesData->front().GameId, "qelvaro");
    EXPECT_EQ(r.GamesData->front().GameName, "Pirrowick");
    EXPECT_EQ(r.GamesData->front().StoreId, "com.zentagames.pirrowick");
    int featured = 0;
    for (const server::GameItem& g : *r.GamesData) {
        featured += g.isFeatured ? 1 : 0;
        // Fetched raw, since pictures are served outside the envelope.
        const engine::HttpResponse icon = getRaw("assets/images/gameicons/" + g.GameId.value_or("") + ".png");
        EXPECT_EQ(icon.status, 200) << *g.GameId;
        EXPECT_EQ(icon.header("Content-Type"), "image/png");
        // Every PNG file begins with these 8 bytes, so an error text sent with status 200 would be
        // caught.
        EXPECT_EQ(icon.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
    EXPECT_EQ(featured, 1);
    EXPECT_NE(getRaw("assets/images/gameicons/velmoro.png").body,
              getRaw("assets/images/gameicons/quintara.png").body)
        << "each game has its own picture";
    // An unknown game and a known game with the wrong extension are both refused.
    EXPECT_EQ(getRaw("assets/images/gameicons/nosuchgame.png").status, 404);
    EXPECT_EQ(getRaw("assets/images/gameicons/velmoro.jpg").status, 404);
}

} // namespace
} // namespace pirrowick::testing
