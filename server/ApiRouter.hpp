#pragma once

#include "server/ApiRequest.hpp"
#include "server/ApiResponse.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace pirrowick::server {

/// The enveloped endpoints by method and path. Paths are matched regardless of letter case (the
/// game writes "api/ServerStatus/status" and "api/serverstatus/allgames").
class ApiRouter final {
public:
    using Handler = std::function<ApiResponse(const ApiRequest&)>;

    /// `method` "GET" or "POST"; `path` without the leading "/".
    void add(std::string_view method, std::string_view path, Handler handler);
    /// The handler for the call, or null.
    const Handler* find(std::string_view method, std::string_view path) const;
    /// True when some method serves `path` (to tell 405 from 404).
    bool hasPath(std::string_view path) const;

private:
    std::map<std::pair<std::string, std::string>, Handler> m_routes;
};

} // namespace pirrowick::server
