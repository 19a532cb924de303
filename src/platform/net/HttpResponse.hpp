#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pirrowick::engine {

/// Why a request got no complete HTTP answer. `None` means it got one, whatever its status.
enum class HttpFailure {
    None,
    /// Nothing answered: the host name did not resolve, or the connection was refused or unreachable.
    CouldNotConnect,
    /// The request did not finish within its time-out.
    TimedOut,
    /// No secure channel: the handshake failed or the certificate was not trusted.
    TlsFailed,
    /// The connection broke: reset, closed before or during the answer, or an answer shorter than it said.
    ConnectionLost,
    /// Anything else that kept the request from completing (a refused address, an invalid header, ...).
    Other,
};

/// The outcome of one request, as the handler receives it.
struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    /// The HTTP status when `failure` is `None` (any status: 200, 404, 500 ...), else 0.
    long status = 0;
    /// The answer's body, raw bytes (empty on failure).
    std::string body;
    /// The answer's headers, in order, as received (of the final answer after redirects).
    std::vector<std::pair<std::string, std::string>> headers;
    /// A short technical description of the failure, for the log.
    std::string error;

    /// True when the request failed at the connection level (no complete HTTP answer).
    bool connectionFailed() const { return failure != HttpFailure::None; }
    /// A complete answer with a 2xx status.
    bool succeeded() const { return failure == HttpFailure::None && status >= 200 && status < 300; }
    /// The first header of that name, regardless of letter case; empty when absent.
    std::string header(std::string_view name) const;

    static const char* failureName(HttpFailure failure);
};

} // namespace pirrowick::engine
