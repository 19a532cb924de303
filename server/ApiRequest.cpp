/*
 * Looks up a query value by scanning the pairs in order; a present but empty value counts as
 * found.
 */
#include "server/ApiRequest.hpp"

#include "server/AsciiText.hpp"

namespace pirrowick::server {

std::optional<std::string> ApiRequest::param(std::string_view name) const {
    for (const auto& [key, value] : query) {
        if (AsciiText::equalsIgnoreCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace pirrowick::server
