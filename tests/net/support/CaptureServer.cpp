/*
 * Runs a loopback HTTPS server that turns a request into a record, picks a reply for it and stores
 * the record, while a test scripts replies and reads the records from its own thread. The
 * constructor binds the port, starts the listening thread and returns once the accept loop runs;
 * the destructor stops that loop and joins the thread. One mutex guards the scripts, the fallback
 * and the records, because handlers run on the server's worker threads. The reply is chosen before
 * the request is stored, so a fallback that looks at the records does not find its own request
 * there yet.
 */
#include "support/CaptureServer.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace pirrowick::testing {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares ASCII letters without regard to case and independently of the locale. The size check
// comes first so that indexing `b` with positions of `a` stays in range.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Headers that cpp-httplib adds to a request itself; the client never sent them.
bool addedByServer(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

} // namespace

// Gives a copy of the value. An absent header gives nullopt, whereas a header sent with an empty
// value gives an empty string.
std::optional<std::string> CapturedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

ScriptedReply ScriptedReply::json(std::string body, int status) {
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

ScriptedReply ScriptedReply::text(std::string body, std::string contentType, int status) {
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

// Only the mode differs from a default reply, so the status line says 200; the handler does not
// use `body` in this mode.
ScriptedReply ScriptedReply::dropAfterHeaders() {
    ScriptedReply r;
    r.mode = Mode::DropAfterHeaders;
    return r;
}

// With `sent` "abc" and a declared length of 10, the client gets 3 bytes and then loses the
// connection while still waiting for 7.
ScriptedReply ScriptedReply::shortBody(std::string sent, std::size_t declaredLength) {
    ScriptedReply r;
    r.mode = Mode::ShortBody;
    r.body = std::move(sent);
    r.declaredLength = declaredLength;
    return r;
}

CaptureServer::CaptureServer() : CaptureServer(std::make_shared<TestCertificate>()) {}

// Shared ownership keeps the certificate and its key alive for as long as the server uses them,
// even if the test drops its own pointer.
CaptureServer::CaptureServer(std::shared_ptr<const TestCertificate> certificate)
    : m_certificate(std::move(certificate)) {
    m_server = std::make_unique<httplib::SSLServer>(m_certificate->certificate(), m_certificate->key());
    if (!m_server->is_valid()) {
        throw std::runtime_error("capture server: TLS setup failed");
    }
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        CapturedRequest captured;
        captured.method = req.method;
        // For "/a?x=1" the position is 2, which gives path "/a" and query "x=1". Without a "?" it
        // is npos, and `substr` then takes the whole target as the path.
        const auto q = req.target.find('?');
        captured.path = req.target.substr(0, q);
        captured.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers) {
            if (!addedByServer(name)) {
                captured.headers.emplace_back(name, value);
            }
        }
        captured.body = req.body;
        // Must stay outside the locked block below: `answer` takes the same non-recursive mutex
        // and would deadlock.
        const ScriptedReply reply = answer(captured);
        {
            // The response goes out only after this handler returns, so a client that has its
            // answer will already find the request in `requests()`.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(captured));
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            res.set_header(name, value);
        }
        switch (reply.mode) {
        case ScriptedReply::Mode::Normal:
            res.set_content(reply.body, reply.contentType);
            break;
        case ScriptedReply::Mode::DropAfterHeaders:
            // The provider runs once the headers are out; returning false makes the library abort
            // the transfer, so the client never gets the final chunk that would end the body.
            res.set_chunked_content_provider(reply.contentType, [](size_t, httplib::DataSink&) { return false; });
            break;
        case ScriptedReply::Mode::ShortBody: {
            // The provider runs after this handler has returned and `reply` is gone, so the lambda
            // needs its own copy of the bytes.
            const std::string sent = reply.body;
            res.set_content_provider(reply.declaredLength, reply.contentType,
                                     [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0 && !sent.empty()) {
                                             sink.write(sent.data(), sent.size());
                                         }
                                         return false;
                                     });
            break;
        }
        }
    };
    // One request per connection: a worker thread is never parked on an idle keep-alive connection,
    // so many requests at once cannot queue behind each other and stopping never waits.
    m_server->set_keep_alive_max_count(1);
    m_server->set_read_timeout(5, 0);
    // The pattern matches any path, so choosing by path is left to `answer`. A method without a
    // registration here, such as PATCH, does not reach the handler and is not recorded.
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
    m_server->Delete(".*", handler);
    // Binding happens before the thread starts, so the port is known, and a failure can be thrown
    // to the test, while no thread is running yet.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("capture server: cannot bind a loopback port");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // The socket already listens; wait for the accept loop only so that `stop` cannot miss it.
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

// `stop` has to come before the join, because the thread stays in `listen_after_bind` until then.
// The join in turn has to finish before the members go, since the handler reaches them through
// `this`.
CaptureServer::~CaptureServer() {
    m_server->stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::string CaptureServer::baseUrl() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/"; }

// Keeps at most one script for a method and path: scripting the same pair again replaces the
// earlier reply. A script is not used up, so it answers each matching request until it is
// replaced.
void CaptureServer::reply(std::string method, std::string path, ScriptedReply reply) {
    std::lock_guard lock(m_mutex);
    for (Script& s : m_scripts) {
        if (s.method == method && s.path == path) {
            s.reply = std::move(reply);
            return;
        }
    }
    m_scripts.push_back(Script{std::move(method), std::move(path), std::move(reply)});
}

// The function is asked only when no script matches. Passing an empty function brings back the 404
// answer.
void CaptureServer::replyWith(std::function<ScriptedReply(const CapturedRequest&)> fallback) {
    std::lock_guard lock(m_mutex);
    m_fallback = std::move(fallback);
}

// Scripts win over the fallback. The fallback is copied under the lock but called after it is
// released, so it may itself call methods such as `requests()` or `reply()`. Several workers can
// be in it at once, so data it shares needs its own protection.
ScriptedReply CaptureServer::answer(const CapturedRequest& request) {
    std::function<ScriptedReply(const CapturedRequest&)> fallback;
    {
        std::lock_guard lock(m_mutex);
        for (const Script& s : m_scripts) {
            if (s.method == request.method && s.path == request.path) {
                return s.reply;
            }
        }
        fallback = m_fallback;
    }
    if (fallback) {
        return fallback(request);
    }
    return ScriptedReply::json(R"({"error":"not scripted"})", 404);
}

// Returns a snapshot, so the caller can walk it while new requests arrive. With parallel requests
// the order is that of storing, which may differ from the order of sending.
std::vector<CapturedRequest> CaptureServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t CaptureServer::requestCount() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

// Forgets only the records; scripts and the fallback stay in force.
void CaptureServer::clearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

int CaptureServer::unusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and `getsockname` then writes the chosen one back
    // into `addr`.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        throw std::runtime_error("cannot find an unused loopback port");
    }
    // The socket stays bound, without listening, for the rest of the process: connections to the
    // port are refused, and no other test can take the port meanwhile.
    static std::mutex heldMutex;
    static std::vector<int> held;
    std::lock_guard lock(heldMutex);
    held.push_back(fd);
    return ntohs(addr.sin_port);
}

} // namespace pirrowick::testing
