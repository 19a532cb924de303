#pragma once

#include "server/ServerClock.hpp"
#include "server/ServerSettings.hpp"

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
} // namespace httplib

namespace pirrowick::server {

class ApiRouter;
class AuthApi;
class CatalogueApi;
class Envelope;
class ResetPasswordPage;
class UserApi;
class WithdrawApi;
struct BackendServices;

/// The reference back-end: HTTPS (cpp-httplib over OpenSSL) on `settings.host`, every endpoint of the
/// authentication, user, withdraw and catalogue services in the enciphered envelope, sign-in state
/// on a session cookie, SQLite storage.
///
/// Requests are served on the server's own threads. Every enveloped endpoint answers with the
/// envelope, also on failure: a body that does not decipher gets HTTP 400 with "INVALID_REQUEST", an
/// unknown path 404 "NOT_FOUND", a known path with the wrong method 405 "METHOD_NOT_ALLOWED", an
/// internal failure 500 "UNKNOWN_ERROR". Query values travel in the clear; nothing of a query or a
/// body is ever logged, only method, path and status.
///
/// The session cookie is "pirrowick_session" (HttpOnly, Secure, SameSite=Strict, Path=/), a random
/// 256-bit token, set by every sign-in and cleared by sign-out and account deletion.
class BackendServer final {
public:
    static constexpr const char* kSessionCookie = "pirrowick_session";

    /// Opens (or creates and seeds) the store. `passPhrase` is the cipher pass phrase shared with
    /// the game. Throws `DatabaseError` or `std::invalid_argument`.
    BackendServer(ServerSettings settings, const std::string& passPhrase);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    /// Binds and starts serving. Throws `std::runtime_error` naming the reason when the certificate
    /// cannot be loaded or the address cannot be bound. Writes the port file once listening.
    void start();
    /// Stops accepting, finishes the requests in progress and returns. Idempotent. Not while another
    /// thread is in `waitUntilStopped`: that one uses `requestStop`.
    void stop();
    /// Tells the serving thread to stop and returns at once; safe from any thread.
    void requestStop();
    /// Blocks until the serving thread has ended (after `requestStop` from another thread).
    void waitUntilStopped();

    /// The bound port, once started.
    int port() const { return m_port; }
    /// "https://127.0.0.1:PORT/" (the host as configured).
    std::string baseUrl() const;

    ServerClock& clock() { return m_clock; }
    BackendServices& services() { return *m_services; }
    const ServerSettings& settings() const { return m_settings; }

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    void handleApi(const httplib::Request& request, httplib::Response& response, const std::string& path,
                   int& status);

    ServerSettings m_settings;
    ServerClock m_clock;
    std::unique_ptr<Envelope> m_envelope;
    std::unique_ptr<BackendServices> m_services;
    std::unique_ptr<ApiRouter> m_router;
    std::unique_ptr<AuthApi> m_auth;
    std::unique_ptr<UserApi> m_user;
    std::unique_ptr<WithdrawApi> m_withdraw;
    std::unique_ptr<CatalogueApi> m_catalogue;
    std::unique_ptr<ResetPasswordPage> m_resetPage;
    std::unique_ptr<httplib::SSLServer> m_http;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace pirrowick::server
