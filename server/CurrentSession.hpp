#pragma once

#include "server/Account.hpp"
#include "server/SessionStore.hpp"

#include <optional>

namespace pirrowick::server {

struct ApiRequest;
struct BackendServices;

/// The signed-in account of a request: the live session its cookie names and that session's
/// account. Look it up inside the handler's transaction.
struct CurrentSession {
    Account account;
    SessionStore::Session session;

    /// Nothing when the request has no cookie, its session is unknown or expired, or the account is
    /// gone.
    static std::optional<CurrentSession> find(BackendServices& services, const ApiRequest& request);
};

} // namespace pirrowick::server
