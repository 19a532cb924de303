// The reference back-end's request handling: the server runs in-process on a loopback port (its own
// certificate, a temporary store, a cheap password hash) and every input becomes one whole HTTPS
// request over a kept-alive connection: method, path (an endpoint of the game or any text), query,
// session cookie (none, a live sign-in's, or any text) and body (an envelope around a cipher text of
// the input's record, the raw input, or a form). Envelope decoding, routing, query and cookie
// parsing, the JSON bodies and the handlers behind them all run as in production.
//
// Every enveloped answer must open with the shared pass phrase and hold a JSON object; no request
// may make the server fail internally (HTTP 500).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <httplib.h>

#include "platform/types/Json.hpp"
#include "server/BackendServer.hpp"
#include "server/Envelope.hpp"
#include "support/FuzzSupport.hpp"
#include "support/TestCertificate.hpp"

namespace {

using namespace pirrowick;
using fuzz::require;

constexpr const char* kEndpoints[] = {
    "api/ServerStatus/status",   "api/auth/login",         "api/auth/loginEmail",
    "api/auth/createAccountWithEmail", "api/auth/linkProvider", "api/auth/requestPasswordReset",
    "api/auth/requestEmailVerification", "api/auth/verifyAccount", "api/auth/signout",
    "api/serverstatus/allgames", "api/user/setUsername",  "api/user/setReferral",
    "api/user/refreshConnectedGames", "api/user/RegisterPoints", "api/user/SyncOfflinePoints",
    "api/user/deleteAccount",    "api/withdraw/requestWithdraw", "api/withdraw/getWithdrawPriceQuotes",
    "api/withdraw/getUserPendingWithdraw", "api/withdraw/getWithdrawHistory",
    "api/withdraw/getWithdrawHistoryCount", "reset-password", "assets/images/gameicons/"};

std::string withoutBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return text;
}

struct World {
    testing::TestCertificate certificate;
    std::filesystem::path dir;
    std::unique_ptr<server::BackendServer> backend;
    std::unique_ptr<httplib::SSLClient> client;
    server::Envelope envelope{std::string(fuzz::kPassPhrase)};
    std::string session;
    int signUps = 0;

    World() {
        fuzz::silenceLog();
        // In memory when the machine offers it: the store commits every request.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                     : std::filesystem::temp_directory_path();
        std::string pattern = (base / "pirrowick-fuzz-server-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr, "a temporary folder");
        dir = pattern;
        server::ServerSettings settings;
        settings.host = "127.0.0.1";
        settings.port = 0;
        settings.certificateFile = certificate.certificateFile();
        settings.keyFile = certificate.keyFile();
        settings.databaseFile = dir / "server.db";
        settings.passwordHashLog2N = 10;
        settings.developmentMode = true;
        backend = std::make_unique<server::BackendServer>(settings, std::string(fuzz::kPassPhrase));
        backend->clock().set(engine::DateTime::fromParts(2024, 5, 1, 8, 0, 0));
        backend->start();
        client = std::make_unique<httplib::SSLClient>("127.0.0.1", backend->port());
        client->enable_server_certificate_verification(false);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_read_timeout(20, 0);
        client->set_write_timeout(20, 0);
        signUp();
    }
    ~World() {
        client.reset();
        backend.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A fresh account and its session cookie, for the endpoints that need a sign-in.
    void signUp() {
        const std::string record = "{\"email\":\"fuzz" + std::to_string(signUps++) +
                                   "@example.com\",\"password\":\"bG9uZyBlbm91Z2ggcGFzc3dvcmQ=\","
                                   "\"notificationToken\":null,\"gameId\":\"qelvaro\",\"gameSettingsVersion\":-1,"
                                   "\"notificationsVersion\":0}";
        auto res = client->Post("/api/auth/createAccountWithEmail", envelope.seal(record), "application/json");
        require(res && res->status == 200, "the fuzzer's own sign-up works");
        const std::string cookie = res->get_header_value("Set-Cookie");
        session = cookie.substr(0, cookie.find(';'));
    }
};

World& world() {
    static World w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    FuzzedDataProvider in(data, size);
    static constexpr const char* kMethods[] = {"GET", "POST", "PUT", "DELETE"};
    const std::string method = kMethods[in.ConsumeIntegralInRange<int>(0, 3)];
    std::string path;
    const int pick = in.ConsumeIntegralInRange<int>(0, static_cast<int>(std::size(kEndpoints)));
    if (pick < static_cast<int>(std::size(kEndpoints))) {
        path = kEndpoints[pick];
        if (in.ConsumeBool()) {
            path += withoutBreaks(in.ConsumeRandomLengthString(64));
        }
    } else {
        path = withoutBreaks(in.ConsumeRandomLengthString(128));
    }
    const std::string query = withoutBreaks(in.ConsumeRandomLengthString(256));
    httplib::Headers headers;
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        break;
    case 1:
    case 2:
        headers.emplace("Cookie", w.session);
        break;
    default:
        headers.emplace("Cookie", withoutBreaks(in.ConsumeRandomLengthString(128)));
        break;
    }
    const int bodyForm = in.ConsumeIntegralInRange<int>(0, 3);
    const std::string text = in.ConsumeRemainingBytesAsString();
    std::string body;
    std::string contentType = "application/json";
    switch (bodyForm) {
    case 0:
    case 1:
        body = w.envelope.seal(text);
        break;
    case 2:
        body = text;
        break;
    default:
        body = text;
        contentType = "application/x-www-form-urlencoded";
        break;
    }
    const std::string target = "/" + path + (query.empty() ? "" : "?" + query);

    const auto send = [&]() -> httplib::Result {
        if (method == "GET") {
            return w.client->Get(target.c_str(), headers);
        }
        if (method == "POST") {
            return w.client->Post(target.c_str(), headers, body, contentType.c_str());
        }
        if (method == "PUT") {
            return w.client->Put(target.c_str(), headers, body, contentType.c_str());
        }
        return w.client->Delete(target.c_str(), headers, body, contentType.c_str());
    };
    const httplib::Result res = send();
    if (!res) {
        // A request the client could not even send (it refuses some targets): nothing reached the server.
        return 0;
    }
    require(res->status != 500, "no request makes the server fail internally");
    const std::string type = res->get_header_value("Content-Type");
    if (type == "application/json") {
        const auto record = w.envelope.open(res->body);
        require(record.has_value(), "every enveloped answer opens");
        const auto value = engine::JsonValue::parse(*record);
        require(value.isObject(), "and holds a record");
        if (value.find("ErrorMessage") != nullptr && value.find("ErrorMessage")->isString() &&
            value.find("ErrorMessage")->asString() == "USER_NOT_SIGNED_IN" && headers.count("Cookie") != 0 &&
            headers.find("Cookie")->second == w.session) {
            w.signUp(); // the fuzzer's account was deleted or signed out
        }
    }
    return 0;
}
