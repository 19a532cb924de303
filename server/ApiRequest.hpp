#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pirrowick::server {

/// One call of an endpoint, as the handlers see it: the route, the query values (decoded), the
/// deciphered body text, and the session cookie's value when the client sent one.
struct ApiRequest {
    std::string method;
    /// Lower case, without the leading "/": "api/auth/login".
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;
    /// The record text that came inside the envelope ("" for GET and for an empty body).
    std::string body;
    std::optional<std::string> sessionToken;

    /// The first query value of that name, matched regardless of ASCII letter case.
    std::optional<std::string> param(std::string_view name) const;
};

} // namespace pirrowick::server
