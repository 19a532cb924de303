/*
 * Runs the HTTP client against servers on this machine and checks what arrives there and what
 * comes back to the handlers. Sending only queues a request; its outcome is handed over later,
 * while the client is polled, so a test has to pump the client before it looks at results. The
 * usual path is to script the server's replies, send requests with numbered handlers, let settle()
 * pump until those numbers have answered, and then read the outcomes and the server's record of
 * requests. Failures to connect, to verify or to finish reach the same handlers as ordinary
 * answers, told apart by the failure field.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <memory>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/CaptureServer.hpp"
#include "support/Pump.hpp"
#include "support/SilentServer.hpp"

using pirrowick::engine::HttpClient;
using pirrowick::engine::HttpFailure;
using pirrowick::engine::HttpMethod;
using pirrowick::engine::HttpRequest;
using pirrowick::engine::HttpResponse;
using pirrowick::testing::CapturedRequest;
using pirrowick::testing::CaptureServer;
using pirrowick::testing::pumpUntil;
using pirrowick::testing::ScriptedReply;
using pirrowick::testing::SilentServer;
using namespace std::chrono_literals;

namespace {

// Collects the outcomes handed to handlers, counting calls per request.
struct Outcomes {
    // A list per tag and not a single response, so that a handler called twice leaves a trace and
    // does not overwrite its first outcome.
    std::map<int, std::vector<HttpResponse>> byTag;

    HttpClient::Handler handler(int tag) {
        // The handler keeps a pointer to this object, which must therefore still exist whenever a
        // poll can run it.
        return [this, tag](HttpResponse r) { byTag[tag].push_back(std::move(r)); };
    }
    std::size_t calls(int tag) const {
        // Uses find() so that asking about a tag never creates an entry; one test waits for the
        // map's size to reach the number of requests.
        const auto it = byTag.find(tag);
        return it == byTag.end() ? 0 : it->second.size();
    }
    // Returns the first outcome without checking that it is the sole one, which is settle()'s job.
    // It raises an exception when the tag has had no call.
    const HttpResponse& only(int tag) const { return byTag.at(tag).at(0); }
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpRequest get(const std::string& path) {
        HttpRequest r;
        // The base URL ends in a slash, so paths are given without one: get("boom") is answered by
        // the reply scripted for "/boom".
        r.url = m_server.baseUrl() + path;
        r.timeout = 10s;
        return r;
    }
    HttpRequest post(const std::string& path, std::string body) {
        HttpRequest r = get(path);
        r.method = HttpMethod::Post;
        r.body = std::move(body);
        r.headers = {{"Content-Type", "application/json"}};
        return r;
    }
    // Runs until every tag has had a handler call, then a few more rounds to catch a second call.
    void settle(std::initializer_list<int> tags) {
        // A failed assertion leaves only settle(), not the test that called it.
        ASSERT_TRUE(pumpUntil(m_client, [&] {
            for (int t : tags) {
                if (m_outcomes.calls(t) == 0) {
                    return false;
                }
            }
            return true;
        }));
        for (int i = 0; i < 3; ++i) {
            m_client.poll();
        }
        for (int t : tags) {
            EXPECT_EQ(m_outcomes.calls(t), 1u) << "tag " << t;
        }
        // Nothing may be left in flight, so a test has to name the tag of every request it still
        // has open on this client.
        EXPECT_EQ(m_client.pendingCount(), 0u);
    }

    CaptureServer m_server;
    // The server has to be declared first, because the client's options ask it for its CA file.
    // Destruction runs the other way round, client before server.
    HttpClient m_client{HttpClient::Options{m_server.caFile()}};
    Outcomes m_outcomes;
};

TEST_F(HttpClientTest, GetCarriesPathQueryAndHeadersAsGiven) {
    m_server.reply("GET", "/api/ServerStatus/status", ScriptedReply::json(R"({"data":"x"})"));
    // The escaped plus sign shows whether the query is left alone: decoding it or escaping it a
    // second time would change the text the server records.
    HttpRequest r = get("api/ServerStatus/status?gameId=qelvaro&gameSettingsVersion=-1&token=a%2Bb");
    r.headers = {{"X-Trace", "one two"}};
    m_client.send(r, m_outcomes.handler(1));
    EXPECT_EQ(m_outcomes.calls(1), 0u); // never from inside send
    settle({1});

    const HttpResponse& answer = m_outcomes.only(1);
    EXPECT_EQ(answer.failure, HttpFailure::None);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"data":"x"})");
    EXPECT_EQ(answer.header("content-type"), "application/json");

    const auto seen = m_server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/api/ServerStatus/status");
    EXPECT_EQ(seen[0].query, "gameId=qelvaro&gameSettingsVersion=-1&token=a%2Bb");
    EXPECT_EQ(seen[0].header("X-Trace"), "one two");
    EXPECT_FALSE(seen[0].header("Content-Type"));
    EXPECT_EQ(seen[0].body, "");
}

TEST_F(HttpClientTest, PostSendsTheRawBody) {
    // The server echoes the body, so one exchange checks the bytes in both directions.
    m_server.replyWith([](const CapturedRequest& r) { return ScriptedReply::json(r.body); });
    // The length 2 is given explicitly because the literal starts with a zero byte, where a plain
    // C string would end. The body comes to 9 + 3000 + 2 + 2 = 3013 bytes, and the last two are no
    // valid text.
    const std::string body = std::string("{\"data\":\"") + std::string(3000, 'A') + "\"}" + std::string("\0\xff", 2);
    m_client.send(post("api/auth/loginEmail", body), m_outcomes.handler(1));
    settle({1});
    const auto seen = m_server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, body);
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    // An Expect header would ask the server for an interim answer before the body is sent.
    EXPECT_FALSE(seen[0].header("Expect"));
    EXPECT_EQ(m_outcomes.only(1).body, body);
}

TEST_F(HttpClientTest, HttpErrorStatusesAreAnswersNotFailures) {
    m_server.reply("GET", "/boom", ScriptedReply::json(R"({"data":"enveloped"})", 500));
    m_server.reply("GET", "/page", ScriptedReply::text("<html>proxy error</html>", "text/html", 502));
    m_client.send(get("boom"), m_outcomes.handler(1));
    // No reply is scripted for this path, and the server answers such paths with 404.
    m_client.send(get("missing"), m_outcomes.handler(2));
    m_client.send(get("page"), m_outcomes.handler(3));
    settle({1, 2, 3});
    EXPECT_EQ(m_outcomes.only(1).failure, HttpFailure::None);
    EXPECT_EQ(m_outcomes.only(1).status, 500);
    EXPECT_EQ(m_outcomes.only(1).body, R"({"data":"enveloped"})");
    // An answer with status 500 has no failure and yet has not succeeded, so a caller needs
    // succeeded(), or the status, and not the failure field alone.
    EXPECT_FALSE(m_outcomes.only(1).succeeded());
    EXPECT_EQ(m_outcomes.only(2).status, 404);
    EXPECT_EQ(m_outcomes.only(3).body, "<html>proxy error</html>");
}

TEST_F(HttpClientTest, OneCookieJarForAllRequestsOfAClient) {
    ScriptedReply login = ScriptedReply::json("{}");
    login.headers = {{"Set-Cookie", "session=s3cr3t; Path=/; HttpOnly; Secure"}};
    m_server.reply("GET", "/api/auth/login", login);
    m_client.send(get("api/auth/login"), m_outcomes.handler(1));
    // The login has to finish before the next two are sent, or they could leave before the cookie
    // is in the jar.
    settle({1});
    m_client.send(get("api/auth/signout"), m_outcomes.handler(2));
    m_client.send(post("api/user/registerPoints", "{}"), m_outcomes.handler(3));
    // These two run side by side and may arrive in either order. The checks below expect the same
    // cookie of both, so the order does not matter.
    settle({2, 3});

    HttpClient another(HttpClient::Options{m_server.caFile()});
    bool done = false;
    HttpRequest r = get("api/auth/signout");
    another.send(r, [&](HttpResponse) { done = true; });
    // Polling one client does nothing for another, so the second client is pumped on its own.
    ASSERT_TRUE(pumpUntil(another, [&] { return done; }));

    const auto seen = m_server.requests();
    // One login, two requests with the cookie and one from the second client.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].header("Cookie"));
    EXPECT_EQ(seen[1].header("Cookie"), "session=s3cr3t");
    EXPECT_EQ(seen[2].header("Cookie"), "session=s3cr3t");
    EXPECT_FALSE(seen[3].header("Cookie")); // another run, another jar
}

TEST_F(HttpClientTest, CertificatesAreAlwaysVerified) {
    // A server whose certificate the client was not told to trust.
    CaptureServer stranger;
    HttpRequest r;
    r.url = stranger.baseUrl() + "x";
    m_client.send(r, m_outcomes.handler(1));
    // Nor does the system's store know a certificate made for this run.
    HttpClient systemTrust;
    bool done = false;
    HttpResponse systemAnswer;
    systemTrust.send(get("x"), [&](HttpResponse a) {
        systemAnswer = std::move(a);
        done = true;
    });
    // A request may name its own CA file, and then it is trusted.
    HttpRequest own = r;
    own.caFile = stranger.caFile();
    m_client.send(own, m_outcomes.handler(2));
    // The host name is checked against the certificate too: "localhost" is in it.
    HttpRequest byName = get("y");
    // The name replaces the base URL's host while port and server stay the same, so the host check
    // is all that differs. Nothing is scripted for this path, but an error status would still
    // count as an answer with no failure.
    byName.url = "https://localhost:" + std::to_string(m_server.port()) + "/y";
    m_client.send(byName, m_outcomes.handler(3));
    settle({1, 2, 3});
    ASSERT_TRUE(pumpUntil(systemTrust, [&] { return done; }));

    EXPECT_EQ(m_outcomes.only(1).failure, HttpFailure::TlsFailed) << m_outcomes.only(1).error;
    EXPECT_EQ(systemAnswer.failure, HttpFailure::TlsFailed) << systemAnswer.error;
    EXPECT_EQ(m_outcomes.only(2).failure, HttpFailure::None) << m_outcomes.only(2).error;
    EXPECT_EQ(m_outcomes.only(3).failure, HttpFailure::None) << m_outcomes.only(3).error;
    // Only the request that named the right CA file got through. The other one to this server
    // ended at the certificate, before any HTTP was sent.
    EXPECT_EQ(stranger.requestCount(), 1u);
}

TEST_F(HttpClientTest, ConnectionLevelFailuresAreToldApart) {
    SilentServer never(SilentServer::Behaviour::NeverAnswers);
    SilentServer closer(SilentServer::Behaviour::ClosesAfterRequest);
    m_server.reply("GET", "/drop", ScriptedReply::dropAfterHeaders());
    m_server.reply("GET", "/short", ScriptedReply::shortBody(R"({"data":"abc)", 400));

    HttpRequest refused;
    // Nothing listens on this port, so the connection itself is refused.
    refused.url = "https://127.0.0.1:" + std::to_string(CaptureServer::unusedPort()) + "/api/auth/login";
    m_client.send(refused, m_outcomes.handler(1));
    HttpRequest hanging;
    hanging.url = never.baseUrl() + "api/auth/login";
    // Far shorter than the fixture's 10 seconds, as this request is meant to run into its limit.
    hanging.timeout = 300ms;
    m_client.send(hanging, m_outcomes.handler(2));
    HttpRequest closed;
    closed.url = closer.baseUrl() + "api/auth/login";
    // This server has a certificate of its own. Without its CA file the request would end as
    // TlsFailed and never reach the lost connection that is tested here.
    closed.caFile = closer.certificate().certificateFile();
    m_client.send(closed, m_outcomes.handler(3));
    m_client.send(get("drop"), m_outcomes.handler(4));
    m_client.send(get("short"), m_outcomes.handler(5));
    settle({1, 2, 3, 4, 5});

    EXPECT_EQ(m_outcomes.only(1).failure, HttpFailure::CouldNotConnect) << m_outcomes.only(1).error;
    EXPECT_EQ(m_outcomes.only(2).failure, HttpFailure::TimedOut) << m_outcomes.only(2).error;
    EXPECT_EQ(m_outcomes.only(3).failure, HttpFailure::ConnectionLost) << m_outcomes.only(3).error;
    EXPECT_EQ(m_outcomes.only(4).failure, HttpFailure::ConnectionLost) << m_outcomes.only(4).error;
    EXPECT_EQ(m_outcomes.only(5).failure, HttpFailure::ConnectionLost) << m_outcomes.only(5).error;
    // All five kinds look alike to a caller who only asks whether the connection failed. An answer
    // that breaks off partway leaves status 0 and an empty body too, so a fragment cannot pass for
    // an answer.
    for (int tag = 1; tag <= 5; ++tag) {
        EXPECT_TRUE(m_outcomes.only(tag).connectionFailed());
        EXPECT_EQ(m_outcomes.only(tag).status, 0);
        EXPECT_TRUE(m_outcomes.only(tag).body.empty());
    }
    EXPECT_EQ(closer.requestsDropped(), 1);
}

TEST_F(HttpClientTest, ManyRequestsInFlightEachGetTheirOwnAnswer) {
    // The reply contains the requested path, so an answer handed to the wrong handler shows up:
    // tag 5 must get "/item/5".
    m_server.replyWith([](const CapturedRequest& r) { return ScriptedReply::json("{\"path\":\"" + r.path + "\"}"); });
    constexpr int kCount = 24;
    for (int i = 0; i < kCount; ++i) {
        m_client.send(get("item/" + std::to_string(i)), m_outcomes.handler(i));
    }
    // No poll has run yet, so all 24 are still pending, however quickly the server answered.
    EXPECT_EQ(m_client.pendingCount(), static_cast<std::size_t>(kCount));
    // Each first call adds an entry to the map, so its size is the number of requests answered so
    // far.
    ASSERT_TRUE(pumpUntil(m_client, [&] { return m_outcomes.byTag.size() == kCount; }));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(m_outcomes.calls(i), 1u);
        EXPECT_EQ(m_outcomes.only(i).body, "{\"path\":\"/item/" + std::to_string(i) + "\"}");
    }
}

TEST_F(HttpClientTest, AHandlerMayStartTheNextRequest) {
    m_server.replyWith([](const CapturedRequest& r) { return ScriptedReply::json(r.path); });
    m_client.send(get("first"), [&](HttpResponse a) {
        // Stored by hand under tag 1 so that settle() can wait for this request like any other.
        m_outcomes.byTag[1].push_back(a);
        // Sends from within a handler, that is, while the client is in the middle of a poll. The
        // new request has to be taken up by later polls.
        m_client.send(get("second"), m_outcomes.handler(2));
    });
    settle({1, 2});
    EXPECT_EQ(m_outcomes.only(2).body, "/second");
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
    ScriptedReply moved = ScriptedReply::json("", 302);
    // The target is a bare path, which has to be resolved against the address of the first
    // request.
    moved.headers = {{"Location", "/new"}};
    m_server.reply("GET", "/old", moved);
    m_server.reply("GET", "/new", ScriptedReply::json("here"));
    m_client.send(get("old"), m_outcomes.handler(1));
    settle({1});
    // The handler is called once, with the final answer; the 302 itself is not reported.
    EXPECT_EQ(m_outcomes.only(1).status, 200);
    EXPECT_EQ(m_outcomes.only(1).body, "here");
}

TEST_F(HttpClientTest, BytesDownloadsKeepEveryByte) {
    // The length 16 is needed because of the zero bytes: 8 bytes of PNG signature, 4 of chunk
    // length and 4 of chunk name. With the filler the file is 70016 bytes long.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(70000, '\xfe');
    m_server.reply("GET", "/assets/images/gameicons/qelvaro.png", ScriptedReply::text(png, "image/png"));
    m_client.getBytes(m_server.baseUrl() + "assets/images/gameicons/qelvaro.png", 5s, m_outcomes.handler(1));
    // This image is not scripted, so the request ends in an error status and must not count as a
    // success.
    m_client.getBytes(m_server.baseUrl() + "assets/images/gameicons/none.png", 5s, m_outcomes.handler(2));
    settle({1, 2});
    EXPECT_TRUE(m_outcomes.only(1).succeeded());
    EXPECT_EQ(m_outcomes.only(1).body, png);
    EXPECT_FALSE(m_outcomes.only(2).succeeded());
}

TEST_F(HttpClientTest, MalformedRequestsFailWithoutBeingSent) {
    pirrowick::engine::LogCapture log(true);
    HttpRequest injected = get("x");
    // The line break inside the value would end the header and start a second one on the wire.
    injected.headers = {{"X-A", "1\r\nX-Injected: yes"}};
    m_client.send(injected, m_outcomes.handler(1));
    HttpRequest file;
    file.url = "file:///etc/passwd";
    m_client.send(file, m_outcomes.handler(2));
    // Even a request refused on the spot does not call its handler from inside send; the outcome
    // waits for a poll, as with any other.
    EXPECT_EQ(m_outcomes.calls(1), 0u);
    settle({1, 2});
    EXPECT_EQ(log.lines(pirrowick::engine::LogLevel::Error).size(), 2u);
    EXPECT_EQ(m_outcomes.only(1).failure, HttpFailure::Other);
    EXPECT_EQ(m_outcomes.only(2).failure, HttpFailure::Other);
    // Shows that the request with the bad header was held back whole, not sent without that
    // header.
    EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(HttpClientTest, AHandlerThatRaisesCostsNoOtherHandlerItsCall) {
    pirrowick::engine::LogCapture log(true);
    HttpRequest refused;
    refused.url = "ftp://127.0.0.1/"; // refused before sending: all three are due in the same poll
    // An int is not derived from std::exception, so this handler and the next cover two different
    // kinds of throw.
    m_client.send(refused, [](HttpResponse) { throw 42; });
    m_client.send(refused, [](HttpResponse) { throw std::runtime_error("handler failed"); });
    m_client.send(refused, m_outcomes.handler(3));
    // A single poll has to deliver all three outcomes, although the first two handlers throw and
    // the third comes after them.
    EXPECT_NO_THROW(m_client.poll());
    EXPECT_EQ(m_outcomes.calls(3), 1u);
    EXPECT_EQ(m_client.pendingCount(), 0u);
    EXPECT_EQ(log.lines(pirrowick::engine::LogLevel::Error).size(), 5u) << "three refusals, two handlers that raised";
}

TEST_F(HttpClientTest, AttachedToAnEngineItPollsAtTheStartOfEachFrame) {
    m_server.reply("GET", "/ping", ScriptedReply::json("pong"));
    pirrowick::engine::Engine engine;
    m_client.attachToFrames(engine);
    bool inFrame = false;
    int calls = 0;
    m_client.send(get("ping"), [&](HttpResponse a) {
        inFrame = engine.inFrame();
        ++calls;
        EXPECT_EQ(a.body, "pong");
    });
    // Bounded so that a missing answer fails the test and does not hang it: 600 rounds of at most
    // 50 ms of waiting make about 30 seconds.
    for (int frame = 0; frame < 600 && calls == 0; ++frame) {
        // The frame's time step is simulated and passes at once, while the answer takes real time;
        // this wait gives it that time.
        m_client.waitForActivity(50ms);
        engine.frame(1.0 / 60.0);
    }
    EXPECT_EQ(calls, 1);
    // The handler noted this while it ran, which shows the call came from within the engine's
    // frame and not from the wait before it.
    EXPECT_TRUE(inFrame);
    // The engine is local to this test and is destroyed before the client, a member of the
    // fixture, so the link between them is cut first.
    m_client.detachFromFrames();
    EXPECT_EQ(engine.frameStart().handlerCount(), 0u);
}

} // namespace
