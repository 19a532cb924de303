/*
 * Runs BaseHTTPService against local servers and checks both what goes over the wire and what the
 * result handler receives. The fixture points the shared ZentaGamesConstants settings at a
 * CaptureServer, and each test scripts replies there, starts calls and then lets settle poll the
 * HttpClient until the handlers have run. Get and Post only start a request, so a Result stays
 * untouched until the client is polled. Three outcomes are kept apart: decoded text, null for an
 * answer that cannot be decoded, and the text NETWORK_ERROR when no complete exchange took place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "TestPassPhrase.hpp"
#include "backend/BaseHTTPService.hpp"
#include "backend/StringCipher.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "platform/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/types/Json.hpp"
#include "support/CaptureServer.hpp"
#include "support/Pump.hpp"
#include "support/SilentServer.hpp"

using pirrowick::BaseHTTPService;
using pirrowick::StringCipher;
using pirrowick::ZentaGamesConstants;
using pirrowick::ZentaGamesSettings;
using pirrowick::engine::HttpClient;
using pirrowick::engine::Json;
using pirrowick::engine::JsonMember;
using pirrowick::engine::JsonValue;
using pirrowick::engine::LogCapture;
using pirrowick::testing::CapturedRequest;
using pirrowick::testing::CaptureServer;
using pirrowick::testing::kTestPassPhrase;
using pirrowick::testing::pumpUntil;
using pirrowick::testing::ScriptedReply;
using pirrowick::testing::SilentServer;
using namespace std::chrono_literals;

namespace {

// A request record shaped like the email requests.
struct EmailData {
    std::optional<std::string> email;
    static constexpr auto jsonMembers() { return std::tuple{JsonMember{"email", &EmailData::email}}; }
};

// The back-end's answer {"Succeeded":true,"ErrorMessage":null} enciphered with another pass phrase
// (salt 64..73, IV 74..83); it does not decipher with the tests' one.
constexpr const char* kOtherPhraseEnvelopeData =
    "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CBgoMwUxS8SL38D6rEGBORaT1OQJGgMGcF/vSgc5OXyW7ZlNaX4sp9Hdbzh0g3s+UAH+M=";

// The cipher text is Base64, which has no quotes or backslashes, so it can be pasted between JSON
// quotes without escaping.
std::string envelope(const std::string& plain) {
    return R"({"data":")" + StringCipher::Encrypt(plain, kTestPassPhrase) + R"("})";
}

// One service call's outcome: how often the handler ran, and with what.
struct Result {
    int calls = 0;
    // Empty before the call and also after a null answer; only calls tells the two apart.
    std::optional<std::string> text;

    // The handler captures this, so the Result must stay at the same address and live until the
    // handler has run. That is why tests declare it before they start the call.
    BaseHTTPService::ResultHandler handler() {
        return [this](std::optional<std::string> t) {
            ++calls;
            text = std::move(t);
        };
    }
};

class BaseHTTPServiceTest : public ::testing::Test {
protected:
    // Development mode is switched off so that serverUrlProduction is the address in use. The
    // capture server's certificate is accepted only through caFile, so base URL and CA file have
    // to be changed as a pair.
    void SetUp() override {
        ZentaGamesSettings s = ZentaGamesSettings::fromBuild();
        s.isDevelopment = false;
        s.serverUrlProduction = m_server.baseUrl();
        s.caFile = m_server.caFile().string();
        ZentaGamesConstants::setSettings(s);
    }
    // The settings are shared by the whole process; without the reset the next test would start
    // with the address of a server that is gone.
    void TearDown() override { ZentaGamesConstants::resetSettings(); }

    // Changes one part of the current settings and keeps the rest. Changes therefore add up within
    // a test: an override set for one call stays in force for the next until it is reset.
    void useSettings(const std::function<void(ZentaGamesSettings&)>& change) {
        ZentaGamesSettings s = ZentaGamesConstants::settings();
        change(s);
        ZentaGamesConstants::setSettings(s);
    }

    // Waits for the handlers, then polls a few more times so that a second call would show.
    void settle(std::initializer_list<Result*> results) {
        // A failed ASSERT leaves only this function, not the calling test, which goes on to its
        // own checks with Results that may still be empty.
        ASSERT_TRUE(pumpUntil(m_client, [&] {
            for (Result* r : results) {
                if (r->calls == 0) {
                    return false;
                }
            }
            return true;
        }));
        for (int i = 0; i < 3; ++i) {
            m_client.poll();
        }
        for (Result* r : results) {
            EXPECT_EQ(r->calls, 1);
        }
    }

    // Members are built in this order and destroyed in reverse. m_service is built from m_client,
    // so the client has to be declared first.
    pirrowick::testing::ScopedPassPhrase m_phrase;
    CaptureServer m_server;
    HttpClient m_client;
    BaseHTTPService m_service{m_client};
};

TEST_F(BaseHTTPServiceTest, GetGoesToTheProductionBaseUrlWithTheQueryAsGiven) {
    m_server.reply("GET", "/api/auth/signout", ScriptedReply::json(envelope(R"({"Succeeded":true})")));
    Result r;
    // The query is already percent-encoded. It must reach the server as x=a%20b, neither decoded
    // nor encoded a second time, while the scripted reply is found by the path alone.
    m_service.Get("api/auth/signout?x=a%20b", r.handler());
    EXPECT_EQ(r.calls, 0);
    settle({&r});
    EXPECT_EQ(r.text, R"({"Succeeded":true})");
    const auto seen = m_server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/api/auth/signout");
    EXPECT_EQ(seen[0].query, "x=a%20b");
    EXPECT_EQ(seen[0].body, "");
    EXPECT_FALSE(seen[0].header("Content-Type"));
    // The fixture sets no override, so this is the default timeout; a test that waits for a
    // timeout has to shorten it.
    EXPECT_EQ(ZentaGamesConstants::requestTimeout(), 10s);
}

TEST_F(BaseHTTPServiceTest, PostSendsOnlyTheEncipheredRecord) {
    m_server.reply("POST", "/api/auth/requestPasswordReset", ScriptedReply::json(envelope("{}")));
    EmailData data;
    // The two escaped bytes are one UTF-8 character, so the round trip also covers text outside
    // ASCII.
    data.email = "zo\xC3\xAB@example.org";
    const std::string record = Json::serialize(data);
    Result r;
    m_service.Post("api/auth/requestPasswordReset", record, r.handler());
    settle({&r});
    const auto seen = m_server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    const JsonValue body = JsonValue::parse(seen[0].body);
    ASSERT_TRUE(body.isObject());
    // Exactly one member means that nothing travels in clear beside the enciphered record.
    ASSERT_EQ(body.members().size(), 1u);
    EXPECT_EQ(body.members()[0].key, "data");
    // The body is deciphered before comparing because enciphering the same text twice gives
    // different results, so no fixed cipher text could be expected.
    EXPECT_EQ(StringCipher::Decrypt(body.members()[0].value.asString(), kTestPassPhrase), record);
}

TEST_F(BaseHTTPServiceTest, PostWithoutEncryptionOrWithoutData) {
    Result plain, empty;
    // The server echoes each request body, so what the handler receives also shows what was sent.
    m_server.replyWith([](const CapturedRequest& req) { return ScriptedReply::json(req.body); });
    m_service.Post("api/a", R"({"email":"x"})", plain.handler(), false, false);
    m_service.Post("api/b", "", empty.handler(), true, false);
    settle({&plain, &empty});
    // With both flags off the record is wrapped but not enciphered. It becomes a JSON string
    // inside data, hence the escaped quotes, and the echoed envelope is handed over unopened.
    EXPECT_EQ(plain.text, R"({"data":"{\"email\":\"x\"}"})");
    EXPECT_EQ(empty.text, "");
}

// The reply is a function so that it is built inside the running test and not while the cases are
// being registered. An empty expected stands for a null answer.
struct AnswerCase {
    // Used as the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::function<ScriptedReply()> reply;
    std::optional<std::string> expected;
};

class BaseHTTPServiceAnswerTest : public BaseHTTPServiceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BaseHTTPServiceAnswerTest, HandsTheAnswerOverDecodedOrAsNull) {
    m_server.reply("GET", "/api/serverstatus/allgames", GetParam().reply());
    Result r;
    {
        LogCapture quiet(true);
        m_service.Get("api/serverstatus/allgames", r.handler());
        settle({&r});
    }
    EXPECT_EQ(r.text, GetParam().expected);
}

// The HTTP status does not decide the result: a 500 with a good envelope is still opened, and a
// 502 with HTML gives null, not NETWORK_ERROR. The key data matches in any case, and an empty body
// gives an empty string. A body without a string under data, or with one that does not decipher,
// gives null.
INSTANTIATE_TEST_SUITE_P(
    Answers, BaseHTTPServiceAnswerTest,
    testing::Values(
        AnswerCase{"Envelope", [] { return ScriptedReply::json(envelope(R"({"Succeeded":true})")); },
                   R"({"Succeeded":true})"},
        AnswerCase{"Status500WithEnvelope",
                   [] { return ScriptedReply::json(envelope(R"({"Succeeded":false,"ErrorMessage":"X"})"), 500); },
                   R"({"Succeeded":false,"ErrorMessage":"X"})"},
        AnswerCase{"KeyInOtherCase", [] { return ScriptedReply::json(R"({"DATA":")" + StringCipher::Encrypt("ok", kTestPassPhrase) + "\"}"); },
                   "ok"},
        AnswerCase{"EmptyBody", [] { return ScriptedReply::json(""); }, ""},
        AnswerCase{"NullData", [] { return ScriptedReply::json(R"({"data":null})"); }, std::nullopt},
        AnswerCase{"EmptyObject", [] { return ScriptedReply::json("{}"); }, std::nullopt},
        AnswerCase{"JsonNull", [] { return ScriptedReply::json("null"); }, std::nullopt},
        AnswerCase{"JsonArray", [] { return ScriptedReply::json(R"(["data"])"); }, std::nullopt},
        AnswerCase{"NumberData", [] { return ScriptedReply::json(R"({"data":12})"); }, std::nullopt},
        AnswerCase{"Garbage", [] { return ScriptedReply::text("\x01\x02garbage\xff", "application/octet-stream"); },
                   std::nullopt},
        AnswerCase{"Html", [] { return ScriptedReply::text("<html><body>502 Bad Gateway</body></html>", "text/html", 502); },
                   std::nullopt},
        AnswerCase{"TruncatedEnvelope",
                   [] { const std::string e = envelope("{\"Succeeded\":true}"); return ScriptedReply::json(e.substr(0, e.size() / 2)); },
                   std::nullopt},
        AnswerCase{"TruncatedData",
                   [] {
                       // Cutting 24 characters removes six whole groups of four, so the rest is
                       // still well-formed Base64. The failure therefore comes from deciphering,
                       // not from decoding.
                       const std::string c = StringCipher::Encrypt(std::string(100, 'x'), kTestPassPhrase);
                       return ScriptedReply::json(R"({"data":")" + c.substr(0, c.size() - 24) + "\"}");
                   },
                   std::nullopt},
        AnswerCase{"WrongPassPhrase", [] { return ScriptedReply::json(std::string(R"({"data":")") + kOtherPhraseEnvelopeData + "\"}"); },
                   std::nullopt},
        AnswerCase{"DataNotBase64", [] { return ScriptedReply::json(R"({"data":"not base64 at all"})"); }, std::nullopt}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Guards the WrongPassPhrase case above. A mistyped vector would also give null there, so this
// shows that the text is sound under its own phrase and fails only under the tests' one.
TEST_F(BaseHTTPServiceTest, TheWrongPassPhraseVectorReallyDoesNotDecipher) {
    EXPECT_THROW(StringCipher::Decrypt(kOtherPhraseEnvelopeData, kTestPassPhrase), pirrowick::CipherError);
    EXPECT_EQ(StringCipher::Decrypt(kOtherPhraseEnvelopeData,
                                    "OtherPassPhrase123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ"),
              R"({"Succeeded":true,"ErrorMessage":null})");
}

TEST_F(BaseHTTPServiceTest, WithoutDecryptionTheBodyComesAsItIs) {
    m_server.reply("GET", "/raw", ScriptedReply::text("<html>hi</html>", "text/html"));
    Result r;
    // The last argument turns deciphering off, so even a body that is not JSON reaches the handler
    // unchanged.
    m_service.Get("raw", r.handler(), false);
    settle({&r});
    EXPECT_EQ(r.text, "<html>hi</html>");
}

// Six calls are started one after another under different settings and awaited together. Each has
// its own way of failing, yet the handlers must all get the same text.
TEST_F(BaseHTTPServiceTest, EveryConnectionFailureIsNetworkError) {
    LogCapture quiet(true);
    SilentServer never(SilentServer::Behaviour::NeverAnswers);
    SilentServer closer(SilentServer::Behaviour::ClosesAfterRequest);
    m_server.reply("POST", "/drop", ScriptedReply::dropAfterHeaders());
    m_server.reply("POST", "/short", ScriptedReply::shortBody(R"({"data":"AAAA)", 500));

    Result refused, timedOut, closed, dropped, cut, untrusted;
    // Nothing listens on an unused port, so the connection is refused at once.
    const std::string down = "https://127.0.0.1:" + std::to_string(CaptureServer::unusedPort()) + "/";
    useSettings([&](ZentaGamesSettings& s) { s.serverUrlProduction = down; });
    m_service.Post("api/user/registerPoints", "{}", refused.handler());

    // 300 ms replaces the 10 s default, so the silent server leads to a timeout quickly.
    useSettings([&](ZentaGamesSettings& s) {
        s.serverUrlProduction = never.baseUrl();
        s.requestTimeoutOverride = 300ms;
    });
    m_service.Post("api/user/registerPoints", "{}", timedOut.handler());

    // This server has its own certificate, so the CA file changes with the address; otherwise the
    // call would fail before the request was sent. The short timeout is removed so that it cannot
    // be the cause of the later failures.
    useSettings([&](ZentaGamesSettings& s) {
        s.serverUrlProduction = closer.baseUrl();
        s.caFile = closer.certificate().certificateFile().string();
        s.requestTimeoutOverride.reset();
    });
    m_service.Get("api/withdraw/getWithdrawHistory", closed.handler());

    // Trust in the capture server is restored first, so that these two calls fail on the broken
    // replies and not on the certificate.
    useSettings([&](ZentaGamesSettings& s) {
        s.serverUrlProduction = m_server.baseUrl();
        s.caFile = m_server.caFile().string();
    });
    m_service.Post("drop", "{}", dropped.handler());
    m_service.Post("short", "{}", cut.handler());

    // Without the local CA file the server's certificate is not trusted: no secure channel.
    useSettings([&](ZentaGamesSettings& s) { s.caFile.clear(); });
    m_service.Get("api/auth/signout", untrusted.handler());

    settle({&refused, &timedOut, &closed, &dropped, &cut, &untrusted});
    for (Result* r : {&refused, &timedOut, &closed, &dropped, &cut, &untrusted}) {
        EXPECT_EQ(r->text, "NETWORK_ERROR");
    }
    // The request did arrive before the connection closed, and it was not sent a second time.
    EXPECT_EQ(closer.requestsDropped(), 1);
}

TEST_F(BaseHTTPServiceTest, ABodyThatCannotBeEncipheredIsNotSent) {
    // Undoes the phrase set up by the fixture, so enciphering the body must fail.
    StringCipher::clearPassPhrase();
    LogCapture log(true);
    Result r;
    m_service.Post("api/auth/loginEmail", R"({"email":"x"})", r.handler());
    // Even a failure known before anything is sent is reported through a later poll, never from
    // inside Post.
    EXPECT_EQ(r.calls, 0);
    settle({&r});
    EXPECT_EQ(r.text, "NETWORK_ERROR");
    // The record must not go out in clear as a fallback.
    EXPECT_EQ(m_server.requestCount(), 0u);
    EXPECT_EQ(log.lines(pirrowick::engine::LogLevel::Error).size(), 1u);
}

TEST_F(BaseHTTPServiceTest, FailuresAreLoggedWithoutQueriesOrBodies) {
    useSettings([&](ZentaGamesSettings& s) {
        s.serverUrlProduction = "https://127.0.0.1:" + std::to_string(CaptureServer::unusedPort()) + "/";
    });
    LogCapture log(true);
    Result r;
    m_service.Get("api/auth/login?provider=google&token=SECRET-TOKEN", r.handler());
    settle({&r});
    // Without this check the loop below would pass on an empty log.
    ASSERT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("SECRET-TOKEN"), std::string::npos) << line;
        // The path has to stay in each line so that a failure can be traced to its call; only the
        // query is left out.
        EXPECT_NE(line.find("api/auth/login"), std::string::npos) << line;
    }
}

TEST_F(BaseHTTPServiceTest, TheEnvelopeWorksBothWaysAndHandlersOutliveTheService) {
    // A server that deciphers the request and answers with the record enciphered anew.
    m_server.replyWith([](const CapturedRequest& req) {
        const auto in = Json::deserialize<BaseHTTPService::EncryptedData>(req.body);
        const std::string plain = StringCipher::Decrypt(*in.data, kTestPassPhrase);
        // The deciphered record is itself JSON, so it is inserted without quotes and becomes a
        // nested object.
        return ScriptedReply::json(envelope("{\"echo\":" + plain + "}"));
    });
    Result r;
    {
        // The service is destroyed before the first poll. The pending request is carried on by
        // m_client, so completing it must not depend on the service object.
        BaseHTTPService shortLived(m_client);
        shortLived.Post("api/auth/verifyAccount", R"({"email":"a@b.c","code":"123456"})", r.handler());
    }
    settle({&r});
    EXPECT_EQ(r.text, R"({"echo":{"email":"a@b.c","code":"123456"}})");
}

} // namespace
