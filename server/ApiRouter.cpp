/*
 * Keeps handlers in a map keyed by method and lowered path; the method has to match exactly.
 */
#include "server/ApiRouter.hpp"

#include "server/AsciiText.hpp"

namespace pirrowick::server {

void ApiRouter::add(std::string_view method, std::string_view path, Handler handler) {
    // Adding the same method and path again replaces the earlier handler.
    m_routes[{std::string(method), AsciiText::lower(path)}] = std::move(handler);
}

const ApiRouter::Handler* ApiRouter::find(std::string_view method, std::string_view path) const {
    const auto it = m_routes.find({std::string(method), AsciiText::lower(path)});
    // Points into the map, so it must not be used after the router is gone.
    return it == m_routes.end() ? nullptr : &it->second;
}

bool ApiRouter::hasPath(std::string_view path) const {
    const std::string p = AsciiText::lower(path);
    for (const auto& [key, handler] : m_routes) {
        if (key.second == p) {
            return true;
        }
    }
    return false;
}

} // namespace pirrowick::server
