#pragma once

// The reference back-end started in-process on a free loopback port, with its own certificate, a
// temporary store, a test pass phrase, a pinned clock and a cheap password hash; and the game's own
// HTTPS client and services pointed at it.
//
//     TEST_F(ServerTest, ...) {
//         const AuthenticationResponse r = signUp("ana@example.com", "long enough password");
//         const Answer a = call("POST", "api/user/setUsername", "ana_01");   // the shared cookie jar
//         const Answer b = callAs(stranger, "GET", "api/user/refreshConnectedGames");  // no sign-in
//     }

#include "backend/AuthenticationHTTPService.hpp"
#include "economy/StoreFixture.hpp"
#include "platform/net/HttpClient.hpp"
#include "server/BackendServer.hpp"
#include "server/BackendServices.hpp"
#include "server/DevelopmentProviderToken.hpp"
#include "support/TestCertificate.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace pirrowick::testing {

/// What one raw call got back: the status, the deciphered record (nothing when the body held no
/// envelope that deciphers), and the headers.
struct Answer {
    long status = 0;
    std::optional<std::string> record;
    std::string setCookie;
    std::string body;
};

class ServerTest : public StoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the server; tests that need other settings change `settings` and call it again
    /// (it replaces a running server).
    void startServer();
    server::BackendServer& backend() { return *m_server; }

    /// A raw call through `client` (the game's cookie jar); `record` is enciphered into the envelope.
    Answer call(const std::string& method, const std::string& path,
                const std::optional<std::string>& record = {});
    /// The same through another client, with its own cookie jar.
    Answer callAs(engine::HttpClient& other, const std::string& method, const std::string& path,
                  const std::optional<std::string>& record = {});
    /// A raw POST of `body` as it is.
    Answer postRaw(engine::HttpClient& through, const std::string& path, const std::string& body,
                   const std::string& contentType = "application/json");
    engine::HttpResponse getRaw(const std::string& pathAndQuery);

    /// Through the game's `AuthenticationHTTPService`.
    AuthenticationResponse signUp(const std::string& email, const std::string& password,
                                  const std::string& gameId = "qelvaro");
    AuthenticationResponse signIn(const std::string& email, const std::string& password);
    AuthenticationResponse signInWith(const std::string& provider, const std::string& token);
    AuthenticationResponse link(const std::string& provider, const std::string& token);
    AuthenticationResponse signOut();

    /// A development token signed with the server's key.
    std::string devToken(const std::string& provider, const std::string& subject,
                         const std::optional<std::string>& email) const;

    /// A fresh client trusting the server (its own cookie jar).
    std::unique_ptr<engine::HttpClient> newClient() const;

    /// Runs `fn` inside a transaction of the server's store, and commits it.
    template <class Fn> auto inStore(Fn fn) {
        server::Database::Transaction tx = m_server->services().db.begin();
        auto result = fn(m_server->services().db);
        tx.commit();
        return result;
    }

    std::filesystem::path dir;
    server::ServerSettings settings;
    TestCertificate certificate;
    std::unique_ptr<engine::HttpClient> clientPtr;
    std::unique_ptr<AuthenticationHTTPService> auth;

private:
    AuthenticationResponse
    waitFor(const std::function<void(AuthenticationHTTPService::ResultHandler)>& start);

    std::unique_ptr<server::BackendServer> m_server;
};

} // namespace pirrowick::testing
