/*
 * Issues, looks up and deletes sign-in sessions in the `sessions` table. `create` returns the
 * plain token and stores its hash, so the other calls that take a token hash it first and match on
 * that. Expired rows go in bulk when a session is created, or singly when `resolve` meets one.
 */
#include "server/SessionStore.hpp"

#include "server/Database.hpp"
#include "server/SecureRandom.hpp"
#include "server/Sha256.hpp"

namespace pirrowick::server {
namespace {

constexpr std::size_t kTokenBytes = 32;
// A longer text cannot be one of ours; it is not even hashed.
constexpr std::size_t kMaxTokenLength = 128;

} // namespace

std::string SessionStore::create(std::int64_t userId, std::string_view gameId, engine::DateTime now) {
    const std::string token = SecureRandom::token(kTokenBytes);
    // Clears the expired sessions of every account, not just this one, so tokens that nobody
    // presents again don't pile up.
    m_db.prepare("DELETE FROM sessions WHERE expires_at <= ?1").bind(1, now.ticks()).run();
    m_db.prepare("INSERT INTO sessions (token_hash, user_id, game_id, created_at, expires_at) VALUES (?1, "
                 "?2, ?3, ?4, ?5)")
        .bind(1, Sha256::hex(token))
        .bind(2, userId)
        .bind(3, gameId)
        .bind(4, now.ticks())
        .bind(5, (now + m_lifetime).ticks())
        .run();
    return token;
}

std::optional<SessionStore::Session> SessionStore::resolve(std::string_view token, engine::DateTime now) {
    if (token.empty() || token.size() > kMaxTokenLength) {
        return std::nullopt;
    }
    const std::string hash = Sha256::hex(token);
    Statement st = m_db.prepare("SELECT user_id, game_id, expires_at FROM sessions WHERE token_hash = ?1");
    st.bind(1, hash);
    if (!st.step()) {
        return std::nullopt;
    }
    // A session is already dead at its expiry instant: `<=` here agrees with the clean-up in
    // `create`.
    if (engine::DateTime::fromTicks(st.integer(2)) <= now) {
        m_db.prepare("DELETE FROM sessions WHERE token_hash = ?1").bind(1, hash).run();
        return std::nullopt;
    }
    return Session{st.integer(0), st.text(1)};
}

void SessionStore::remove(std::string_view token) {
    if (token.empty() || token.size() > kMaxTokenLength) {
        return;
    }
    m_db.prepare("DELETE FROM sessions WHERE token_hash = ?1").bind(1, Sha256::hex(token)).run();
}

void SessionStore::removeAllOf(std::int64_t userId) {
    m_db.prepare("DELETE FROM sessions WHERE user_id = ?1").bind(1, userId).run();
}

} // namespace pirrowick::server
