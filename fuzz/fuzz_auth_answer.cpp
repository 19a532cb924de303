// AuthenticationHTTPService: the handling of every answer of the authentication service, through
// the real transport. A plain-HTTP server on a loopback port answers each request with a body made
// from the input, the run's HttpClient fetches it, `BaseHTTPService` unwraps and deciphers it, and
// the service parses it and applies its settings and notifications. The handler must be called
// exactly once, with a response, and the game settings must be in place afterwards.
//
// Input: byte 0 picks the operation, byte 1 the body's form (an envelope around a cipher text of
// the rest, the rest as the raw body, or an empty body) and the HTTP status; the rest is the text.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "backend/AuthenticationHTTPService.hpp"
#include "backend/EncryptedSave.hpp"
#include "backend/StringCipher.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "backend/ZentaGamesSettings.hpp"
#include "economy/GameSettings.hpp"
#include "notifications/GameNotificationManager.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "platform/types/JsonWriter.hpp"
#include "support/FuzzSupport.hpp"

namespace {

using namespace pirrowick;
using fuzz::require;

// The loopback server: answers every request with the current body and status.
class AnswerServer {
public:
    AnswerServer() {
        const auto answer = [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_mutex);
            res.status = m_status;
            res.set_content(m_body, "application/json");
        };
        m_server.set_tcp_nodelay(true); // else each small answer waits for a delayed acknowledgement
        m_server.Get(".*", answer);
        m_server.Post(".*", answer);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        require(m_port > 0, "the loopback server binds");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~AnswerServer() {
        m_server.stop();
        m_thread.join();
    }
    void setAnswer(int status, std::string body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }
    int port() const { return m_port; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    int m_status = 200;
    std::string m_body;
    int m_port = 0;
};

struct World {
    engine::MemoryPreferences prefs;
    AnswerServer server;
    std::unique_ptr<engine::HttpClient> client;
    std::unique_ptr<AuthenticationHTTPService> service;

    World() {
        fuzz::silenceLog();
        StringCipher::setPassPhrase(fuzz::kPassPhrase);
        EncryptedSave::bind(&prefs);
        ZentaGamesSettings s = ZentaGamesSettings::fromBuild();
        s.isDevelopment = false;
        s.serverUrlProduction = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
        s.requestTimeoutOverride = std::chrono::milliseconds(5000);
        ZentaGamesConstants::setSettings(s);
        client = std::make_unique<engine::HttpClient>();
        service = std::make_unique<AuthenticationHTTPService>(*client);
    }
};

World& world() {
    static World w;
    return w;
}

std::string envelopeOf(std::string_view record) {
    engine::JsonWriter w;
    w.string(StringCipher::Encrypt(record, StringCipher::passPhrase()));
    return "{\"data\":" + w.take() + "}";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    if (size < 2) {
        return 0;
    }
    const std::uint8_t operation = data[0] % 8;
    const std::uint8_t form = data[1];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string body;
    switch (form % 4) {
    case 0:
    case 1:
        body = envelopeOf(text);
        break;
    case 2:
        body = text;
        break;
    default:
        break;
    }
    static constexpr int kStatuses[] = {200, 200, 400, 401, 404, 500, 502, 204};
    w.server.setAnswer(kStatuses[(form >> 2) % 8], std::move(body));

    w.prefs.deleteAll();
    GameSettings::resetRunState();
    GameNotificationManager::resetRunState();
    if ((form & 0x20) != 0) {
        // A stored push token and stored settings and notifications make the requests carry them.
        EncryptedSave::secureSave(AuthenticationHTTPService::kPushTokenKey, std::optional<std::string>("token"));
    }

    int calls = 0;
    const auto onAnswer = [&calls](const AuthenticationResponse&) { ++calls; };
    const auto onDone = [&calls] { ++calls; };
    AuthenticationHTTPService& s = *w.service;
    switch (operation) {
    case 0:
        s.FetchServerConfig(onDone);
        break;
    case 1:
        s.SignInWithProvider("google", "token", onAnswer);
        break;
    case 2:
        s.SignInWithEmail("ana@example.com", "cGFzc3dvcmQ=", (form & 0x40) != 0, onAnswer);
        break;
    case 3:
        s.LinkProvider("facebook", "token", onAnswer);
        break;
    case 4:
        s.RequestPasswordReset("ana@example.com", onAnswer);
        break;
    case 5:
        s.RequestEmailVerification("ana@example.com", onAnswer);
        break;
    case 6:
        s.VerifyEmailAccount("ana@example.com", "123456", onAnswer);
        break;
    default:
        s.SignOut(onAnswer);
        break;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
        w.client->waitForActivity(std::chrono::milliseconds(50));
        w.client->poll();
    }
    require(calls == 1, "the handler is called exactly once");
    w.client->poll();
    require(calls == 1, "and never again");
    if (operation <= 2) {
        require(GameSettings::Instance() != nullptr, "the game settings are in place after a sign-in answer");
    }
    return 0;
}
