#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/net/HttpClient.hpp"
#include "platform/types/JsonCodec.hpp"

namespace pirrowick {

/// The base of every back-end service: calls an endpoint over HTTPS with the enciphered envelope
/// and hands the deciphered answer to a result handler.
///
/// Every body travels as `{"data":"<text>"}` (`EncryptedData`), where the text is the record's JSON
/// enciphered by `StringCipher` with the shared pass phrase. Requests go to
/// `ZentaGamesConstants::SERVER_URL_BASE()` + endpoint (a relative path such as "api/auth/login",
/// with its query for GET; query values must be percent-encoded by the caller, see `engine::Url`),
/// with the settings' time-out, through the run's `engine::HttpClient`, whose cookie jar keeps the
/// back-end's sign-in session.
///
/// The result handler is called exactly once, on the main thread (from the client's poll, never
/// inside the call that starts the request), with:
/// - "NETWORK_ERROR" when the request failed at the connection level (refused, no route, timed out,
///   secure channel not established, connection lost before the whole answer arrived), or when the
///   request body could not be enciphered (it was not sent);
/// - an empty text (`""`) when the server answered with an empty body;
/// - no text (`std::nullopt`, the null of the back-end's protocol) when the body, to be deciphered,
///   holds no envelope (not JSON, HTML, plain text, a JSON value that is not an object), an envelope
///   whose "data" is null or missing, or a "data" that does not decipher (wrong pass phrase, damaged
///   or cut-off text);
/// - otherwise the deciphered text (or the raw body when `shouldDecrypt` is false).
/// HTTP error statuses are not told apart: a 500 with an envelope is deciphered like a 200.
///
/// No request is retried here. A service may be destroyed while its requests are in flight; their
/// handlers are still called. Main thread only.
class BaseHTTPService {
public:
    using ResultHandler = std::function<void(std::optional<std::string>)>;

    static constexpr std::string_view NETWORK_ERROR = "NETWORK_ERROR";

    /// The envelope of every request and answer body.
    struct EncryptedData {
        std::optional<std::string> data;

        static constexpr auto jsonMembers() { return std::tuple{engine::JsonMember{"data", &EncryptedData::data}}; }
    };

    /// `client` is the run's web client (not owned; it outlives the service's requests' handlers).
    explicit BaseHTTPService(engine::HttpClient& client);
    virtual ~BaseHTTPService() = default;
    BaseHTTPService(const BaseHTTPService&) = delete;
    BaseHTTPService& operator=(const BaseHTTPService&) = delete;

    /// GET `endpoint` (path and query; the query travels in the clear).
    void Get(std::string endpoint, ResultHandler resultHandler, bool shouldDecrypt = true);
    void GetCall(std::string endpoint, bool shouldDecrypt, ResultHandler resultHandler);

    /// POST the record text `jsonData` inside the envelope: enciphered when `useEncryption`, else as
    /// the JSON text itself in "data". An empty `jsonData` sends an empty body, with no envelope.
    void Post(std::string endpoint, std::string_view jsonData, ResultHandler resultHandler, bool useEncryption = true,
              bool shouldDecrypt = true);
    /// POST a prepared body as it is, with "Content-Type: application/json".
    void PostCall(std::string endpoint, std::string jsonData, bool shouldDecrypt, ResultHandler resultHandler);

    /// The deciphered "data" of an envelope body, or no text when the body holds no envelope, its
    /// "data" is null or it does not decipher.
    static std::optional<std::string> decryptData(std::string_view body);

    /// Sets the request's server certificate check: always verified, against the settings' CA file
    /// when one is set (a local back-end), else the system's store.
    static void SetupCertificateHandler(engine::HttpRequest& request);

protected:
    engine::HttpClient& client() const { return m_client; }

private:
    void send(engine::HttpRequest request, std::string endpoint, bool shouldDecrypt, ResultHandler resultHandler);

    engine::HttpClient& m_client;
};

} // namespace pirrowick
