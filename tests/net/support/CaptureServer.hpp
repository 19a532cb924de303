#pragma once

// A small HTTPS server on 127.0.0.1 for transport and service tests: it records exactly what each
// request carried and answers with scripted replies.
//
//     pirrowick::testing::CaptureServer server;              // own certificate, free port, running
//     server.reply("POST", "/api/auth/loginEmail", ScriptedReply::json(R"({"data":"..."})"));
//     server.replyWith([](const CapturedRequest& r) { return ScriptedReply::json(r.body); }); // echo
//     engine::HttpClient client({.caFile = server.caFile()});
//     ... send to server.baseUrl() + "api/auth/loginEmail", pump the client (see Pump.hpp) ...
//     auto seen = server.requests();                        // method, path, query, headers, body
//
// Replies are chosen by exact method and path (the path as sent, without the query); requests that
// match no scripted reply go to the `replyWith` function, or get 404 {"error":"not scripted"}. A
// reply can also break the connection: `dropAfterHeaders()` sends the status line and headers and
// closes, `shortBody()` announces more bytes than it sends. For a server that never answers or
// closes without a word, see SilentServer.hpp; for "nothing listening", `unusedPort()`.
//
// Link `pirrowick_capture_server` (tests/net/CMakeLists.txt). Each server binds port 0, so tests can
// run in parallel. The server runs on its own threads; every method here is safe to call meanwhile.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestCertificate.hpp"

namespace httplib {
class SSLServer;
}

namespace pirrowick::testing {

struct CapturedRequest {
    std::string method;
    /// As sent, percent-escapes and all, without the query ("/api/auth/login").
    std::string path;
    /// As sent, without the "?" ("provider=google&token=a%2Bb"); empty when there was none.
    std::string query;
    /// Every header the client sent (names as sent).
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// The first header of that name, regardless of letter case.
    std::optional<std::string> header(std::string_view name) const;
};

struct ScriptedReply {
    enum class Mode { Normal, DropAfterHeaders, ShortBody };

    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    Mode mode = Mode::Normal;
    /// For `ShortBody`: the Content-Length announced (more than `body.size()`).
    std::size_t declaredLength = 0;

    static ScriptedReply json(std::string body, int status = 200);
    static ScriptedReply text(std::string body, std::string contentType, int status = 200);
    static ScriptedReply dropAfterHeaders();
    static ScriptedReply shortBody(std::string sent, std::size_t declaredLength);
};

class CaptureServer {
public:
    /// Starts serving HTTPS on 127.0.0.1 with a certificate made for this server.
    CaptureServer();
    /// Serves with the given certificate (to test certificate checks with another one).
    explicit CaptureServer(std::shared_ptr<const TestCertificate> certificate);
    ~CaptureServer();
    CaptureServer(const CaptureServer&) = delete;
    CaptureServer& operator=(const CaptureServer&) = delete;

    int port() const { return m_port; }
    /// "https://127.0.0.1:PORT/"
    std::string baseUrl() const;
    /// The PEM file a client must trust to talk to this server.
    const std::filesystem::path& caFile() const { return m_certificate->certificateFile(); }
    const TestCertificate& certificate() const { return *m_certificate; }

    void reply(std::string method, std::string path, ScriptedReply reply);
    void replyWith(std::function<ScriptedReply(const CapturedRequest&)> fallback);

    std::vector<CapturedRequest> requests() const;
    std::size_t requestCount() const;
    void clearRequests();

    /// A loopback port with nothing listening on it (connections are refused). It stays reserved
    /// for the rest of the test process, so no parallel test can start listening on it.
    static int unusedPort();

private:
    struct Script {
        std::string method;
        std::string path;
        ScriptedReply reply;
    };

    ScriptedReply answer(const CapturedRequest& request);

    std::shared_ptr<const TestCertificate> m_certificate;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<CapturedRequest> m_requests;
    std::vector<Script> m_scripts;
    std::function<ScriptedReply(const CapturedRequest&)> m_fallback;
};

} // namespace pirrowick::testing
