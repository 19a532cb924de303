#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pirrowick::engine {

enum class HttpMethod { Get, Post };

/// One web request. The body is sent raw, byte for byte (POST only).
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    /// An http:// or https:// address; other schemes are refused.
    std::string url;
    /// Sent as given, in order. Names and values must not contain line breaks (such a request fails
    /// without being sent).
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// The whole request, from connecting to the last byte of the answer, must finish within this.
    std::chrono::milliseconds timeout{10'000};
    /// Trust the CA certificates in this PEM file instead of the client's (for a local server).
    /// Certificates and host names are verified whatever this says.
    std::optional<std::filesystem::path> caFile;
};

} // namespace pirrowick::engine
