/*
 * Goes from the request's token to a live session, judged at the current clock time, and from
 * there to its account, giving nothing as soon as one of these steps finds nothing.
 */
#include "server/CurrentSession.hpp"

#include "server/ApiRequest.hpp"
#include "server/BackendServices.hpp"

namespace pirrowick::server {

std::optional<CurrentSession> CurrentSession::find(BackendServices& services, const ApiRequest& request) {
    if (!request.sessionToken) {
        return std::nullopt;
    }
    const auto session = services.sessions.resolve(*request.sessionToken, services.clock.now());
    if (!session) {
        return std::nullopt;
    }
    auto account = services.accounts.byId(session->userId);
    if (!account) {
        return std::nullopt;
    }
    return CurrentSession{std::move(*account), *session};
}

} // namespace pirrowick::server
