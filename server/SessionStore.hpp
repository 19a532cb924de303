#pragma once

#include "platform/types/DateTime.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pirrowick::server {

class Database;

/// Sign-in sessions. A session is a random 256-bit token that travels in the session cookie; the
/// store keeps only its SHA-256, with the account, the game it signed in from and its expiry.
/// Every call runs inside the caller's transaction.
class SessionStore final {
public:
    struct Session {
        std::int64_t userId = 0;
        /// Canonical id of the game the sign-in came from.
        std::string gameId;
    };

    SessionStore(Database& db, std::chrono::hours lifetime) : m_db(db), m_lifetime(lifetime) {}

    /// A new session; the token for the cookie.
    std::string create(std::int64_t userId, std::string_view gameId, engine::DateTime now);
    /// The live session a token names; an expired one is removed and gives nothing.
    std::optional<Session> resolve(std::string_view token, engine::DateTime now);
    void remove(std::string_view token);
    void removeAllOf(std::int64_t userId);

    std::chrono::hours lifetime() const { return m_lifetime; }

private:
    Database& m_db;
    std::chrono::hours m_lifetime;
};

} // namespace pirrowick::server
