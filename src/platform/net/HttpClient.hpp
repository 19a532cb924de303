#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Event.hpp"
#include "platform/net/HttpRequest.hpp"
#include "platform/net/HttpResponse.hpp"

namespace pirrowick::engine {

class Engine;

/// The engine's web requests: many at once, driven without blocking from the main thread.
///
/// `send` starts a request and returns at once; `poll` (each frame: see `attachToFrames`) moves every
/// transfer on as far as it can without waiting and calls the handler of each finished one. Every
/// handler is called exactly once, on the thread that polls, and never from inside `send`: with the
/// answer (any HTTP status), or with the connection-level failure that kept it from completing.
///
/// All requests of one client share one cookie jar (held in memory for the client's life, one client
/// per run), so a sign-in's session cookies go with every later request. TLS certificates and host
/// names are always verified, against the system's CA store or a CA file (for a local server).
/// Redirects are followed (at most 8, http and https only). At most 6 connections go to one host at
/// a time; further requests wait for one (their time-out runs meanwhile).
///
/// Requests still in flight when the client is destroyed are dropped without calling their
/// handlers. A handler may start new requests, but must not destroy the client.
class HttpClient final {
public:
    using RequestId = std::uint64_t;
    using Handler = std::function<void(HttpResponse)>;

    struct Options {
        /// CA certificates (PEM) trusted by every request that does not name its own.
        std::optional<std::filesystem::path> caFile;
        std::string userAgent = "Pirrowick/0.1";
    };

    HttpClient();
    explicit HttpClient(Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request; `onDone` gets its outcome from a later `poll`.
    RequestId send(HttpRequest request, Handler onDone);
    /// A GET of raw bytes (a texture or any file). `HttpResponse::succeeded` tells a usable answer.
    RequestId getBytes(std::string url, std::chrono::milliseconds timeout, Handler onDone);

    /// Runs `fn` on the next `poll`, in order with the handlers due then (for an outcome known before
    /// any request could be sent, which must still arrive like an answer).
    void defer(std::function<void()> fn);

    /// Never blocks: advances every transfer and calls the handlers of those that finished.
    void poll();
    /// Waits until some transfer has work to do or `maxWait` has passed, without calling handlers
    /// (tools and tests that have no frame loop: `waitForActivity` then `poll`). Returns at once while
    /// a handler is already due.
    void waitForActivity(std::chrono::milliseconds maxWait);
    /// Requests started and not yet handed to their handler.
    std::size_t pendingCount() const;

    /// Polls this client at the start of every frame of `engine` (its `frameStart` hook) until
    /// `detachFromFrames` or the client's destruction. The engine must outlive the attachment.
    void attachToFrames(Engine& engine);
    void detachFromFrames();

private:
    struct Transfer;
    struct Curl;

    void fail(Handler onDone, HttpFailure failure, std::string error);

    Options m_options;
    std::unique_ptr<Curl> m_curl;
    std::map<RequestId, std::unique_ptr<Transfer>> m_transfers;
    std::vector<std::function<void()>> m_due;
    RequestId m_lastId = 0;
    Engine* m_engine = nullptr;
    EventToken m_frameToken = 0;
};

} // namespace pirrowick::engine
