#pragma once

#include <string>
#include <string_view>

namespace pirrowick::server {

/// Letter-case helpers for identifiers, emails and usernames: only ASCII letters change, as in
/// SQLite's NOCASE comparison, so the store and the code agree on what "the same" means.
class AsciiText final {
public:
    AsciiText() = delete;

    static std::string lower(std::string_view text);
    static bool equalsIgnoreCase(std::string_view a, std::string_view b);
};

} // namespace pirrowick::server
