/*
 * Serves the back-end over HTTPS, turning each GET, POST, PUT or DELETE into a call on an endpoint
 * object. The constructor builds the shared services and registers the API routes, start() binds
 * and launches the serving thread, and the stop calls end and join it. Requests enter at handle(),
 * which answers icons and the password reset page itself and passes the rest to handleApi(). There
 * the body is opened from the envelope, the route's handler runs and its answer is sealed again.
 * Routes and the public base URL are set before the thread starts, because handlers read them
 * while serving.
 */
#include "server/BackendServer.hpp"

#include "platform/Log.hpp"
#include "server/ApiRouter.hpp"
#include "server/AsciiText.hpp"
#include "server/AuthApi.hpp"
#include "server/BackendServices.hpp"
#include "server/CatalogueApi.hpp"
#include "server/DatabaseSchema.hpp"
#include "server/Envelope.hpp"
#include "server/ResetPasswordPage.hpp"
#include "server/UserApi.hpp"
#include "server/WithdrawApi.hpp"

#include <fstream>
#include <httplib.h>
#include <stdexcept>

namespace pirrowick::server {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kResetPath = "reset-password";

// For "a=1; pirrowick_session=abc" the first pair does not match, the second loses its leading
// space, and "abc" is returned. A session cookie with an empty value gives an empty string, not
// nullopt.
std::optional<std::string> sessionCookie(const httplib::Request& request) {
    // Every Cookie header, every "name=value" pair; the first session cookie wins.
    const std::size_t count = request.get_header_value_count("Cookie");
    for (std::size_t n = 0; n < count; ++n) {
        const std::string header = request.get_header_value("Cookie", n);
        std::size_t start = 0;
        while (start < header.size()) {
            std::size_t end = header.find(';', start);
            if (end == std::string::npos) {
                end = header.size();
            }
            // A view into `header`, valid within this pass of the outer loop; the return below
            // copies the value out.
            std::string_view pair(header.data() + start, end - start);
            while (!pair.empty() && pair.front() == ' ') {
                pair.remove_prefix(1);
            }
            const std::size_t eq = pair.find('=');
            if (eq != std::string_view::npos && pair.substr(0, eq) == BackendServer::kSessionCookie) {
                std::string_view value = pair.substr(eq + 1);
                while (!value.empty() && value.back() == ' ') {
                    value.remove_suffix(1);
                }
                return std::string(value);
            }
            start = end + 1;
        }
    }
    return std::nullopt;
}

// Serves both setting and clearing: an empty token with Max-Age=0 makes the browser drop the
// cookie. Name and Path have to be the same in both cases, or the browser would treat them as two
// different cookies.
std::string cookieHeader(const std::string& token, long long maxAgeSec) {
    return std::string(BackendServer::kSessionCookie) + "=" + token +
           "; Path=/; Max-Age=" + std::to_string(maxAgeSec) + "; HttpOnly; Secure; SameSite=Strict";
}

// Writes under a temporary name and renames, so that a process polling for the file does not read
// it half written. The inner block closes the stream before the rename.
void writePortFile(const std::filesystem::path& file, int port) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << port << "\n";
        if (!out) {
            throw std::runtime_error("cannot write the port file " + file.string());
        }
    }
    std::filesystem::rename(tmp, file);
}

} // namespace

// The services keep references to `m_settings` and `m_clock`, so those members must stay declared
// before `m_services`. The schema is prepared before any endpoint object exists. The reset page
// registers no routes, since handle() calls it directly.
BackendServer::BackendServer(ServerSettings settings, const std::string& passPhrase)
    : m_settings(std::move(settings)), m_envelope(std::make_unique<Envelope>(passPhrase)) {
    m_services = std::make_unique<BackendServices>(m_settings, m_clock, passPhrase);
    DatabaseSchema::prepare(m_services->db);
    m_router = std::make_unique<ApiRouter>();
    m_auth = std::make_unique<AuthApi>(*m_services);
    m_user = std::make_unique<UserApi>(*m_services);
    m_withdraw = std::make_unique<WithdrawApi>(*m_services);
    m_catalogue = std::make_unique<CatalogueApi>(*m_services);
    m_resetPage = std::make_unique<ResetPasswordPage>(*m_services);
    m_auth->addRoutes(*m_router);
    m_user->addRoutes(*m_router);
    m_withdraw->addRoutes(*m_router);
    m_catalogue->addRoutes(*m_router);
}

// Destroying a joinable std::thread terminates the process, and running handlers use the members,
// so serving ends before any member goes.
BackendServer::~BackendServer() {
    stop();
}

std::string BackendServer::baseUrl() const {
    const bool v6 = m_settings.host.find(':') != std::string::npos;
    return "https://" + (v6 ? "[" + m_settings.host + "]" : m_settings.host) + ":" + std::to_string(m_port) +
           "/";
}

// The server stays in a local until it is bound, so a failed load or bind leaves `m_http` empty.
// Stopping does not reset `m_http`, so a second start() on the same object throws even after
// stop().
void BackendServer::start() {
    if (m_http) {
        throw std::logic_error("the server is already started");
    }
    auto http =
        std::make_unique<httplib::SSLServer>(m_settings.certificateFile.c_str(), m_settings.keyFile.c_str());
    if (!http->is_valid()) {
        throw std::runtime_error("cannot load the certificate " + m_settings.certificateFile.string() +
                                 " and key " + m_settings.keyFile.string());
    }
    // Without it small answers wait for the peer's delayed acknowledgement (some 40 ms each).
    http->set_tcp_nodelay(true);
    http->set_keep_alive_timeout(2);
    http->set_read_timeout(10, 0);
    // Request bodies are limited to 1 << 20 = 1,048,576 bytes.
    http->set_payload_max_length(1 << 20);
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    // The patterns match every path, leaving routing to handle(); this way unknown paths and wrong
    // methods also get an enveloped answer.
    http->Get(".*", handler);
    http->Post(".*", handler);
    http->Put(".*", handler);
    http->Delete(".*", handler);
    // Port 0 lets the system pick a free port, which bind_to_any_port returns. Both branches
    // report failure as a value that is not positive.
    if (m_settings.port == 0) {
        m_port = http->bind_to_any_port(m_settings.host.c_str());
    } else {
        m_port = http->bind_to_port(m_settings.host.c_str(), m_settings.port) ? m_settings.port : -1;
    }
    if (m_port <= 0) {
        throw std::runtime_error("cannot listen on " + m_settings.host + ":" +
                                 std::to_string(m_settings.port) + " (is another server running there?)");
    }
    m_http = std::move(http);
    m_services->publicBaseUrl = baseUrl();
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    // httplib's stop() acts on a running server, so start() returns only once the loop runs;
    // otherwise an immediate requestStop() could be lost and the join would wait forever.
    while (!m_http->is_running()) {
        std::this_thread::yield();
    }
    if (m_settings.portFile) {
        writePortFile(*m_settings.portFile, m_port);
    }
    engine::Log::debug(std::string("pirrowick-server listening on ") + baseUrl() +
                       (m_settings.developmentMode ? " (development mode)" : ""));
}

void BackendServer::stop() {
    requestStop();
    waitUntilStopped();
}

void BackendServer::requestStop() {
    if (m_http) {
        m_http->stop();
    }
}

void BackendServer::waitUntilStopped() {
    // Not joinable before start() or after an earlier join, which is what makes repeated calls
    // harmless.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void BackendServer::handle(const httplib::Request& request, httplib::Response& response) {
    std::string path = request.path;
    if (!path.empty() && path.front() == '/') {
        path.erase(0, 1);
    }
    int status = 200;
    try {
        // The lowered copy selects the route, while `path` keeps the case sent, for the icon name
        // and the log.
        const std::string lower = AsciiText::lower(path);
        if (lower.rfind(CatalogueApi::kIconPath, 0) == 0 && request.method == "GET") {
            const auto png = m_catalogue->icon(path.substr(CatalogueApi::kIconPath.size()));
            status = png ? 200 : 404;
            if (png) {
                response.set_content(*png, "image/png");
            } else {
                response.set_content("no such icon\n", "text/plain");
            }
        } else if (lower == kResetPath && (request.method == "GET" || request.method == "POST")) {
            // `params` may hold a key several times; emplace keeps the first. A POST takes its
            // fields from the body instead.
            std::map<std::string, std::string> query;
            for (const auto& [key, value] : request.params) {
                query.emplace(key, value);
            }
            const ResetPasswordPage::Page page =
                request.method == "GET" ? m_resetPage->form(query)
                                        : m_resetPage->submit(ResetPasswordPage::parseForm(request.body));
            status = page.status;
            response.set_header("Cache-Control", "no-store");
            response.set_content(page.html, "text/html; charset=utf-8");
        } else {
            handleApi(request, response, lower, status);
        }
    } catch (const std::exception& e) {
        // Also reached when an icon or the reset page throws, so these then answer with the JSON
        // envelope too. set_content replaces any content set before the throw.
        engine::Log::error(request.method + " /" + path + " failed: " + e.what());
        status = 500;
        response.set_content(m_envelope->seal(ApiResponse::failure("UNKNOWN_ERROR").record), kJson);
    }
    response.status = status;
    engine::Log::debug(request.method + " /" + path + " " + std::to_string(status));
}

// `path` comes lowered and without its leading slash; `status` is handed back for handle() to set
// and log.
void BackendServer::handleApi(const httplib::Request& request, httplib::Response& response,
                              const std::string& path, int& status) {
    response.set_header("Cache-Control", "no-store");
    const ApiRouter::Handler* handler = m_router->find(request.method, path);
    ApiResponse answer;
    if (handler == nullptr) {
        answer = m_router->hasPath(path) ? ApiResponse::failure("METHOD_NOT_ALLOWED", 405)
                                         : ApiResponse::failure("NOT_FOUND", 404);
    } else {
        ApiRequest call;
        call.method = request.method;
        call.path = path;
        for (const auto& [key, value] : request.params) {
            call.query.emplace_back(key, value);
        }
        call.sessionToken = sessionCookie(request);
        // Starts as an empty string, not nullopt, so that requests without a POST body pass the
        // check below; nullopt then means that open() failed.
        std::optional<std::string> body = std::string();
        if (request.method == "POST" && !request.body.empty()) {
            body = m_envelope->open(request.body);
        }
        if (!body) {
            engine::Log::warning("a request body that is no envelope or does not decipher: POST /" + path);
            answer = ApiResponse::failure("INVALID_REQUEST", 400);
        } else {
            call.body = std::move(*body);
            answer = (*handler)(call);
        }
    }
    if (answer.cookie == ApiResponse::Cookie::Set) {
        // The cookie's Max-Age comes from the same setting as the session store's lifetime, cut to
        // whole seconds.
        const auto maxAge =
            std::chrono::duration_cast<std::chrono::seconds>(m_settings.sessionLifetime).count();
        response.set_header("Set-Cookie", cookieHeader(answer.sessionToken, maxAge));
    } else if (answer.cookie == ApiResponse::Cookie::Clear) {
        response.set_header("Set-Cookie", cookieHeader("", 0));
    }
    status = answer.status;
    response.set_content(m_envelope->seal(answer.record), kJson);
}

} // namespace pirrowick::server
