/*
 * Runs a real back-end inside the test process and offers two ways to reach it: raw calls that
 * seal and open the envelope by hand, and calls through the game's authentication service. Both
 * are asynchronous underneath; the helpers turn them into plain return values by pumping the
 * client until a callback has filled an optional. SetUp fills the settings and leaves the rest to
 * startServer, which builds server, global game settings, client and service in that order, since
 * each step needs the one before it. TearDown undoes this, users before what they use.
 */
#include "ServerFixture.hpp"

#include "backend/StringCipher.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "notifications/GameNotificationManager.hpp"
#include "platform/types/Base64.hpp"
#include "server/Envelope.hpp"
#include "support/Pump.hpp"

#include <cstdlib>

namespace pirrowick::testing {
namespace {

// The callback fills `got` while pumpUntil drives the client. If no answer comes, the expectation
// fails but the test goes on with a default-constructed response.
engine::HttpResponse send(engine::HttpClient& client, engine::HttpRequest request) {
    std::optional<engine::HttpResponse> got;
    client.send(std::move(request), [&](engine::HttpResponse r) { got = std::move(r); });
    EXPECT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    return got.value_or(engine::HttpResponse{});
}

} // namespace

void ServerTest::SetUp() {
    StoreFixture::SetUp();
    GameNotificationManager::resetRunState();
    // mkdtemp overwrites the six X characters in place, so it needs a writable string; the result
    // is a directory that no other run shares.
    std::string pattern = (std::filesystem::temp_directory_path() / "pirrowick-server-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    settings.host = "127.0.0.1";
    settings.port = 0;
    settings.certificateFile = certificate.certificateFile();
    settings.keyFile = certificate.keyFile();
    settings.databaseFile = dir / "server.db";
    // 10 is the lowest cost PasswordHasher takes: 2 to the power of 10, or 1024.
    settings.passwordHashLog2N = 10;
    settings.developmentMode = true;
    startServer();
}

void ServerTest::TearDown() {
    auth.reset();
    clientPtr.reset();
    m_server.reset();
    // The settings are global to the process and still name this server's address, so they must
    // not outlive it.
    ZentaGamesConstants::resetSettings();
    GameNotificationManager::resetRunState();
    std::error_code ec;
    // The error_code form keeps a failed clean-up from throwing out of TearDown.
    std::filesystem::remove_all(dir, ec);
    StoreFixture::TearDown();
}

void ServerTest::startServer() {
    auth.reset();
    clientPtr.reset();
    // Without this reset the old server would live until the assignment below, after the new one
    // had been built on the same settings and database file.
    m_server.reset();
    m_server = std::make_unique<server::BackendServer>(settings, runPassPhrase());
    m_server->clock().set(engine::DateTime::fromParts(2024, 5, 1, 8, 0, 0));
    m_server->start();
    ZentaGamesSettings s = ZentaGamesSettings::fromBuild();
    s.isDevelopment = false;
    // The real address is known only after start(), because port 0 leaves the choice to the
    // system.
    s.serverUrlProduction = m_server->baseUrl();
    s.caFile = certificate.certificateFile().string();
    ZentaGamesConstants::setSettings(s);
    clientPtr = newClient();
    auth = std::make_unique<AuthenticationHTTPService>(*clientPtr);
}

std::unique_ptr<engine::HttpClient> ServerTest::newClient() const {
    return std::make_unique<engine::HttpClient>(
        engine::HttpClient::Options{.caFile = certificate.certificateFile()});
}

Answer ServerTest::call(const std::string& method, const std::string& path,
                        const std::optional<std::string>& record) {
    return callAs(*clientPtr, method, path, record);
}

// Any method other than "POST" is sent as a GET and its record is dropped. A POST with a missing
// or empty record gets an empty body, not a sealed empty text.
Answer ServerTest::callAs(engine::HttpClient& other, const std::string& method, const std::string& path,
                          const std::optional<std::string>& record) {
    const server::Envelope envelope(runPassPhrase());
    if (method == "POST") {
        return postRaw(other, path, record && !record->empty() ? envelope.seal(*record) : std::string());
    }
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Get;
    request.url = m_server->baseUrl() + path;
    const engine::HttpResponse r = send(other, std::move(request));
    return Answer{r.status, envelope.open(r.body), r.header("Set-Cookie"), r.body};
}

// The body is not sealed here, so tests can send broken envelopes; only the answer is deciphered.
Answer ServerTest::postRaw(engine::HttpClient& through, const std::string& path, const std::string& body,
                           const std::string& contentType) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = m_server->baseUrl() + path;
    request.headers.emplace_back("Content-Type", contentType);
    request.body = body;
    const engine::HttpResponse r = send(through, std::move(request));
    const server::Envelope envelope(runPassPhrase());
    return Answer{r.status, envelope.open(r.body), r.header("Set-Cookie"), r.body};
}

// The answer comes back unopened, for content that is served outside the envelope. Paths have no
// leading slash, as they are joined straight to baseUrl().
engine::HttpResponse ServerTest::getRaw(const std::string& pathAndQuery) {
    engine::HttpRequest request;
    request.url = m_server->baseUrl() + pathAndQuery;
    return send(*clientPtr, std::move(request));
}

// Only `clientPtr` is pumped, so `start` must launch its call on a service built on that client.
AuthenticationResponse
ServerTest::waitFor(const std::function<void(AuthenticationHTTPService::ResultHandler)>& start) {
    std::optional<AuthenticationResponse> got;
    start([&](const AuthenticationResponse& r) { got = r; });
    EXPECT_TRUE(pumpUntil(*clientPtr, [&] { return got.has_value(); }));
    return got.value_or(AuthenticationResponse{});
}

AuthenticationResponse ServerTest::signUp(const std::string& email, const std::string& password,
                                          const std::string& gameId) {
    if (gameId != "qelvaro") {
        // The game's service always names this game; another game's sign-up is sent by hand.
        AuthenticationHTTPService::EmailLoginData data{
            email, engine::Base64::encode(password), std::nullopt, gameId, -1, 0};
        const Answer a = call("POST", "api/auth/createAccountWithEmail", engine::Json::serialize(data));
        return engine::Json::deserialize<AuthenticationResponse>(a.record.value_or("{}"));
    }
    return waitFor(
        [&](auto handler) { auth->SignInWithEmail(email, engine::Base64::encode(password), true, handler); });
}

// The flag false asks for an existing account, where signUp passes true to create one.
AuthenticationResponse ServerTest::signIn(const std::string& email, const std::string& password) {
    return waitFor([&](auto handler) {
        auth->SignInWithEmail(email, engine::Base64::encode(password), false, handler);
    });
}

AuthenticationResponse ServerTest::signInWith(const std::string& provider, const std::string& token) {
    return waitFor([&](auto handler) { auth->SignInWithProvider(provider, token, handler); });
}

AuthenticationResponse ServerTest::link(const std::string& provider, const std::string& token) {
    return waitFor([&](auto handler) { auth->LinkProvider(provider, token, handler); });
}

AuthenticationResponse ServerTest::signOut() {
    return waitFor([&](auto handler) { auth->SignOut(handler); });
}

// The key comes from the same pass phrase that startServer hands to the server, which is why the
// server accepts the token.
std::string ServerTest::devToken(const std::string& provider, const std::string& subject,
                                 const std::optional<std::string>& email) const {
    const server::DevelopmentProviderToken tokens(
        server::DevelopmentProviderToken::keyFromPassPhrase(runPassPhrase()));
    return tokens.make(server::ProviderIdentity{provider, subject, email, std::nullopt, std::nullopt});
}

} // namespace pirrowick::testing
