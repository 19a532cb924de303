/*
 * Wraps record text in an envelope, sends it through the web client it was given, and unwraps the
 * answer before the result handler sees it. Get and Post reach send through GetCall and PostCall,
 * so the address, time-out, certificate file and treatment of answers are settled in one place.
 * The answer is handled later, in a lambda that owns what it needs and makes one handler call
 * whichever branch it takes.
 */
#include "backend/BaseHTTPService.hpp"

#include "backend/StringCipher.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "platform/Log.hpp"
#include "platform/net/Url.hpp"
#include "platform/types/Json.hpp"

namespace pirrowick {

BaseHTTPService::BaseHTTPService(engine::HttpClient& client) : m_client(client) {}

void BaseHTTPService::Get(std::string endpoint, ResultHandler resultHandler, bool shouldDecrypt) {
    GetCall(std::move(endpoint), shouldDecrypt, std::move(resultHandler));
}

void BaseHTTPService::GetCall(std::string endpoint, bool shouldDecrypt, ResultHandler resultHandler) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Get;
    send(std::move(request), std::move(endpoint), shouldDecrypt, std::move(resultHandler));
}

void BaseHTTPService::Post(std::string endpoint, std::string_view jsonData, ResultHandler resultHandler,
                           bool useEncryption, bool shouldDecrypt) {
    std::string body;
    if (!jsonData.empty()) {
        EncryptedData envelope;
        if (useEncryption) {
            try {
                // Encrypt also throws while no pass phrase is installed, so a call made too early
                // ends in the catch branch below.
                envelope.data = StringCipher::Encrypt(jsonData, StringCipher::passPhrase());
            } catch (const CipherError& e) {
                engine::Log::error("BaseHTTPService: the request to " +
                                   std::string(engine::Url::withoutQuery(endpoint)) + " cannot be enciphered (" +
                                   e.what() + "); it is not sent");
                // Deferred so that the handler does not run inside Post itself. It is moved from
                // here only on a path that returns, so the PostCall below still receives it
                // intact.
                m_client.defer([handler = std::move(resultHandler)] { handler(std::string(NETWORK_ERROR)); });
                return;
            }
        } else {
            envelope.data = std::string(jsonData);
        }
        body = engine::Json::serialize(envelope);
    }
    PostCall(std::move(endpoint), std::move(body), shouldDecrypt, std::move(resultHandler));
}

void BaseHTTPService::PostCall(std::string endpoint, std::string jsonData, bool shouldDecrypt,
                               ResultHandler resultHandler) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.body = std::move(jsonData);
    request.headers.emplace_back("Content-Type", "application/json");
    send(std::move(request), std::move(endpoint), shouldDecrypt, std::move(resultHandler));
}

void BaseHTTPService::send(engine::HttpRequest request, std::string endpoint, bool shouldDecrypt,
                           ResultHandler resultHandler) {
    // Base and endpoint are joined as they stand; no slash is added between them.
    request.url = ZentaGamesConstants::SERVER_URL_BASE() + endpoint;
    request.timeout = ZentaGamesConstants::requestTimeout();
    SetupCertificateHandler(request);
    // The handler outlives this service if need be: it holds nothing of it. Only the path is
    // logged, never the query (it may carry tokens) or a body.
    std::string path(engine::Url::withoutQuery(endpoint));
    // The path and the handler are captured by value, because endpoint and the parameters of send
    // are gone by the time the answer arrives.
    m_client.send(std::move(request), [path = std::move(path), shouldDecrypt,
                                       handler = std::move(resultHandler)](engine::HttpResponse response) {
        if (response.connectionFailed()) {
            engine::Log::warning("BaseHTTPService: " + path + " failed: " +
                                 engine::HttpResponse::failureName(response.failure) + " (" + response.error + ")");
            handler(std::string(NETWORK_ERROR));
            return;
        }
        // An empty body must not reach decryptData: the handler gets "" for it, which stays
        // distinct from the missing text that means an unreadable answer.
        if (response.body.empty() || !shouldDecrypt) {
            handler(std::move(response.body));
            return;
        }
        std::optional<std::string> text = decryptData(response.body);
        if (!text) {
            engine::Log::warning("BaseHTTPService: the answer of " + path + " (status " +
                                 std::to_string(response.status) + ") holds no readable envelope");
        }
        handler(std::move(text));
    });
}

// Fails without logging; send writes the warning, since it knows the path and the status.
std::optional<std::string> BaseHTTPService::decryptData(std::string_view body) {
    std::optional<EncryptedData> envelope;
    try {
        envelope = engine::Json::deserialize<std::optional<EncryptedData>>(body);
    } catch (const engine::JsonError&) {
        return std::nullopt;
    }
    // A JSON null leaves the outer optional empty, an object without data only the inner one. The
    // outer test comes first because the second reads through it.
    if (!envelope || !envelope->data) {
        return std::nullopt;
    }
    try {
        return StringCipher::Decrypt(*envelope->data, StringCipher::passPhrase());
    } catch (const CipherError&) {
        return std::nullopt;
    }
}

void BaseHTTPService::SetupCertificateHandler(engine::HttpRequest& request) {
    const std::string& caFile = ZentaGamesConstants::settings().caFile;
    // With no CA file set, the request keeps the caFile value it came with.
    if (!caFile.empty()) {
        request.caFile = caFile;
    }
}

} // namespace pirrowick
