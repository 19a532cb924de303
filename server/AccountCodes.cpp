/*
 * Issues and checks one-time codes through the account_codes table, whose row for an account and
 * purpose holds the salted hash, the issue and expiry times and the tries left. issue overwrites
 * that row and returns the plain code; check hashes the given code with the stored salt and then
 * spends a try or uses the code up. Neither commits, so the caller's transaction decides whether a
 * new code or a spent try lasts.
 */
#include "server/AccountCodes.hpp"

#include "server/Database.hpp"
#include "server/SecureRandom.hpp"
#include "server/Sha256.hpp"

#include <openssl/crypto.h>

namespace pirrowick::server {
namespace {

const char* purposeName(AccountCodes::Purpose p) {
    return p == AccountCodes::Purpose::Verification ? "verification" : "reset";
}

std::string makeCode(AccountCodes::Purpose p) {
    // Verification codes are typed; reset codes travel inside a link.
    return p == AccountCodes::Purpose::Verification ? SecureRandom::digits(6) : SecureRandom::token(24);
}

} // namespace

std::optional<std::string> AccountCodes::issue(std::int64_t userId, Purpose purpose, engine::DateTime now) {
    Statement last = m_db.prepare("SELECT issued_at FROM account_codes WHERE user_id = ?1 AND purpose = ?2");
    last.bind(1, userId).bind(2, purposeName(purpose));
    // The wait counts from the last issue, even if that code is used up. With the default 5
    // minutes, a code issued at 12:00 blocks another until 12:05, when the strict comparison lets
    // it through.
    if (last.step() && now < engine::DateTime::fromTicks(last.integer(0)) + m_rules.requestWait) {
        return std::nullopt;
    }
    const std::string code = makeCode(purpose);
    const std::string salt = SecureRandom::hex(16);
    // Replacing the row also restores the full number of tries and makes the earlier code
    // worthless.
    m_db.prepare(
            "INSERT OR REPLACE INTO account_codes (user_id, purpose, code_hash, salt, issued_at, expires_at, "
            "attempts_left) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bind(1, userId)
        .bind(2, purposeName(purpose))
        .bind(3, Sha256::hex(salt + code))
        .bind(4, salt)
        .bind(5, now.ticks())
        .bind(6, (now + m_rules.lifetime).ticks())
        .bind(7, m_rules.attempts)
        .run();
    return code;
}

AccountCodes::Check AccountCodes::check(std::int64_t userId, Purpose purpose, std::string_view code,
                                        engine::DateTime now) {
    Statement st = m_db.prepare("SELECT code_hash, salt, expires_at, attempts_left FROM account_codes WHERE "
                                "user_id = ?1 AND purpose = ?2");
    st.bind(1, userId).bind(2, purposeName(purpose));
    // An expiry equal to now already counts as expired. None of these cases costs a try.
    if (!st.step() || engine::DateTime::fromTicks(st.integer(2)) <= now || st.integer(3) <= 0) {
        return Check::NoLiveCode;
    }
    const std::string expected = st.text(0);
    const std::string given = Sha256::hex(st.text(1) + std::string(code));
    // Takes the same time wherever the digests differ. One length serves both sides because both
    // come from Sha256::hex.
    if (CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0) {
        // Used up, but the row stays so that the request wait still counts from its issue.
        m_db.prepare("UPDATE account_codes SET attempts_left = 0 WHERE user_id = ?1 AND purpose = ?2")
            .bind(1, userId)
            .bind(2, purposeName(purpose))
            .run();
        return Check::Correct;
    }
    // With the default 5 tries, the fifth wrong code brings the count to 0 and the next call
    // answers NoLiveCode.
    m_db.prepare(
            "UPDATE account_codes SET attempts_left = attempts_left - 1 WHERE user_id = ?1 AND purpose = ?2")
        .bind(1, userId)
        .bind(2, purposeName(purpose))
        .run();
    return Check::Incorrect;
}

} // namespace pirrowick::server
