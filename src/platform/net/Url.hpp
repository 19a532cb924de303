#pragma once

#include <string>
#include <string_view>

namespace pirrowick::engine {

/// Helpers for building request addresses.
class Url final {
public:
    /// Percent-encodes a query value: every byte but the unreserved characters A-Z a-z 0-9 - _ . ~
    /// becomes %XX (upper-case hex), so "a b&c=d+é" gives "a%20b%26c%3Dd%2B%C3%A9".
    static std::string escapeQueryValue(std::string_view value);
    /// The address without its query and fragment (what may be logged: queries can carry tokens).
    static std::string_view withoutQuery(std::string_view url);
};

} // namespace pirrowick::engine
