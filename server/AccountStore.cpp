/*
 * Reads and writes accounts and their per-game rows as SQL on the users and user_games tables. The
 * four account lookups share one column list and one row reader, so they give the same full
 * Account whichever key finds it. Methods that take a game id lower it first, so a game has one
 * spelling in the table, and connectGame must have made the row before progress can read it. No
 * method here commits, so those with several statements rely on the caller's transaction to keep
 * them together.
 */
#include "server/AccountStore.hpp"

#include "server/AsciiText.hpp"
#include "server/Database.hpp"
#include "server/SecureRandom.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace pirrowick::server {
namespace {

// readAccount reads these columns by position, so a column added, removed or moved here needs the
// same change in its indexes.
constexpr const char* kColumns = "id, email, username, password_hash, provider, google_id, facebook_id, "
                                 "apple_id, email_confirmed, game_points, "
                                 "invited_by, number_of_referrals, ads_watched, banned, first_name, "
                                 "last_name, referral_code, last_ad_watched_ms, "
                                 "ping_ms";

// 1970-01-01 in DateTime ticks.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

// A tick is 100 nanoseconds, so 10,000 of them make a millisecond: 10,000,000 ticks past the epoch
// give 1000.
std::int64_t unixMs(engine::DateTime t) {
    return (t.ticks() - kUnixEpochTicks) / 10'000;
}

// Needs a statement whose step has just returned true. The indexes start at 0, unlike the bound
// parameters, which start at 1.
Account readAccount(const Statement& st) {
    Account a;
    a.id = st.integer(0);
    a.email = st.text(1);
    a.username = st.optionalText(2);
    a.passwordHash = st.optionalText(3);
    a.provider = st.text(4);
    a.googleId = st.optionalText(5);
    a.facebookId = st.optionalText(6);
    a.appleId = st.optionalText(7);
    a.emailConfirmed = st.integer(8) != 0;
    a.gamePoints = st.integer(9);
    a.invitedBy = st.optionalText(10);
    a.numberOfReferrals = static_cast<std::int32_t>(st.integer(11));
    a.adsWatched = static_cast<std::int32_t>(st.integer(12));
    a.banned = st.integer(13) != 0;
    a.firstName = st.optionalText(14);
    a.lastName = st.optionalText(15);
    a.referralCode = st.text(16);
    a.lastAdWatchedMs = st.integer(17);
    a.pingMs = st.integer(18);
    return a;
}

// The result is joined into the SQL text, because a bound parameter can stand for a value but not
// for a column name. A name outside the list throws instead of reaching a statement.
const char* providerColumn(std::string_view provider) {
    if (provider == "google") {
        return "google_id";
    }
    if (provider == "facebook") {
        return "facebook_id";
    }
    if (provider == "apple") {
        return "apple_id";
    }
    throw std::invalid_argument("unknown provider");
}

// Stops at the nearest limit instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
std::int32_t clampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::optional<Account> AccountStore::byId(std::int64_t id) const {
    Statement st = m_db.prepare(std::string("SELECT ") + kColumns + " FROM users WHERE id = ?1");
    st.bind(1, id);
    return st.step() ? std::optional(readAccount(st)) : std::nullopt;
}

// The address is bound as given, without lowering, so ignoring letter case is left to the
// comparison in the database.
std::optional<Account> AccountStore::byEmail(std::string_view email) const {
    Statement st = m_db.prepare(std::string("SELECT ") + kColumns + " FROM users WHERE email = ?1");
    st.bind(1, email);
    return st.step() ? std::optional(readAccount(st)) : std::nullopt;
}

// An unlisted provider throws rather than giving an empty result, so the name has to be checked
// before this call.
std::optional<Account> AccountStore::byProvider(std::string_view provider, std::string_view subject) const {
    // The column name comes from a fixed list, never from the request.
    Statement st = m_db.prepare(std::string("SELECT ") + kColumns + " FROM users WHERE " +
                                providerColumn(provider) + " = ?1");
    st.bind(1, subject);
    return st.step() ? std::optional(readAccount(st)) : std::nullopt;
}

std::optional<Account> AccountStore::byUsername(std::string_view username) const {
    Statement st = m_db.prepare(std::string("SELECT ") + kColumns + " FROM users WHERE username = ?1");
    st.bind(1, username);
    return st.step() ? std::optional(readAccount(st)) : std::nullopt;
}

// Inserts the row and reads it back, so the returned Account also carries the new id and the
// values of columns the statement leaves out, such as the points and counters.
Account AccountStore::create(const NewAccount& n, engine::DateTime now) {
    Statement st = m_db.prepare(
        "INSERT INTO users (email, password_hash, provider, google_id, facebook_id, email_confirmed, "
        "first_name, "
        "last_name, referral_code, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    st.bind(1, n.email).bind(2, n.passwordHash).bind(3, n.provider);
    // The subject goes into the column of its own provider and the other stays null; an email
    // account has null in both.
    st.bind(4, n.provider == "google" ? n.providerSubject : std::nullopt);
    st.bind(5, n.provider == "facebook" ? n.providerSubject : std::nullopt);
    st.bind(6, n.emailConfirmed).bind(7, n.firstName).bind(8, n.lastName);
    std::string code = SecureRandom::hex(4);
    // Raises hex letters to upper case: 3fa9 becomes 3FA9. Digits sort below 'a' and stay as they
    // are.
    for (char& c : code) {
        c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    }
    st.bind(9, code).bind(10, now.ticks());
    st.run();
    // The id is that of the last insert, so no other insert may come between run and this line.
    return *byId(m_db.lastInsertId());
}

void AccountStore::remove(std::int64_t id) {
    m_db.prepare("DELETE FROM users WHERE id = ?1").bind(1, id).run();
}

void AccountStore::setPasswordHash(std::int64_t id, std::string_view hash) {
    m_db.prepare("UPDATE users SET password_hash = ?1 WHERE id = ?2").bind(1, hash).bind(2, id).run();
}

void AccountStore::confirmEmail(std::int64_t id) {
    m_db.prepare("UPDATE users SET email_confirmed = 1 WHERE id = ?1").bind(1, id).run();
}

void AccountStore::setUsername(std::int64_t id, std::string_view username) {
    m_db.prepare("UPDATE users SET username = ?1 WHERE id = ?2").bind(1, username).bind(2, id).run();
}

// Both updates belong in one transaction, or an invitation could be stored without being counted.
// A second call for the same account would count the referral again, so the caller must make sure
// it happens once.
void AccountStore::setReferral(std::int64_t id, const Account& referrer) {
    // Stores the referrer's username as it is now, not the id; setUsername does not carry a later
    // change over to this column.
    m_db.prepare("UPDATE users SET invited_by = ?1 WHERE id = ?2")
        .bind(1, referrer.username)
        .bind(2, id)
        .run();
    m_db.prepare("UPDATE users SET number_of_referrals = number_of_referrals + 1 WHERE id = ?1")
        .bind(1, referrer.id)
        .run();
}

// Overwrites whatever the column held. Whether a link exists already, or the subject belongs to
// another account, must be checked first, as AuthApi::linkProvider does.
void AccountStore::linkProvider(std::int64_t id, std::string_view provider, std::string_view subject) {
    m_db.prepare(std::string("UPDATE users SET ") + providerColumn(provider) + " = ?1 WHERE id = ?2")
        .bind(1, subject)
        .bind(2, id)
        .run();
}

// The token is not among kColumns, so it is written here but does not appear in an Account.
void AccountStore::setNotificationToken(std::int64_t id, const std::optional<std::string>& token) {
    m_db.prepare("UPDATE users SET notification_token = ?1 WHERE id = ?2").bind(1, token).bind(2, id).run();
}

void AccountStore::setPing(std::int64_t id, engine::DateTime now) {
    m_db.prepare("UPDATE users SET ping_ms = ?1 WHERE id = ?2").bind(1, unixMs(now)).bind(2, id).run();
}

// The sum and its limits are worked out inside the statement, from the balance in the row, so a
// balance read earlier cannot spoil the result. With 50 points a delta of -80 leaves 0; with
// 2,147,483,600 a delta of 100 leaves 2,147,483,647.
void AccountStore::addPoints(std::int64_t id, std::int64_t delta) {
    m_db.prepare("UPDATE users SET game_points = MAX(0, MIN(?1, game_points + ?2)) WHERE id = ?3")
        .bind(1, static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()))
        .bind(2, delta)
        .bind(3, id)
        .run();
}

// Stores the value as given, without the limits that addPoints applies, so the caller has to keep
// it in range.
void AccountStore::setPoints(std::int64_t id, std::int64_t points) {
    m_db.prepare("UPDATE users SET game_points = ?1 WHERE id = ?2").bind(1, points).bind(2, id).run();
}

// Counter and time change in one statement, so neither can be stored without the other.
void AccountStore::countAdWatched(std::int64_t id, engine::DateTime now) {
    m_db.prepare("UPDATE users SET ads_watched = ads_watched + 1, last_ad_watched_ms = ?1 WHERE id = ?2")
        .bind(1, unixMs(now))
        .bind(2, id)
        .run();
}

// The result is the new game's place: 1 for the first game, 2 for the second. The 0 for a repeated
// call lets completeSignIn tell a new connection from an ordinary sign-in.
int AccountStore::connectGame(std::int64_t id, std::string_view gameId, engine::DateTime now) {
    if (isConnected(id, gameId)) {
        return 0;
    }
    // The id is stored in lower case because the lookups lower theirs before comparing; a
    // mixed-case row would not be found by an exact comparison.
    m_db.prepare(
            "INSERT INTO user_games (user_id, game_id, energy, recharge_at, points_height, connected_at) "
            "VALUES (?1, ?2, ?3, ?4, 0, ?5)")
        .bind(1, id)
        .bind(2, AsciiText::lower(gameId))
        .bind(3, kMaxEnergy)
        .bind(4, (now + std::chrono::hours(kEnergyRechargeHours)).ticks())
        .bind(5, now.ticks())
        .run();
    // Counted after the insert, so the new game is included.
    return static_cast<int>(connectedGames(id).size());
}

bool AccountStore::isConnected(std::int64_t id, std::string_view gameId) const {
    Statement st = m_db.prepare("SELECT 1 FROM user_games WHERE user_id = ?1 AND game_id = ?2");
    st.bind(1, id).bind(2, AsciiText::lower(gameId));
    return st.step();
}

std::vector<std::string> AccountStore::connectedGames(std::int64_t id) const {
    // Games connected at the same tick fall back to rowid, which keeps the list in the same order
    // from call to call.
    Statement st =
        m_db.prepare("SELECT game_id FROM user_games WHERE user_id = ?1 ORDER BY connected_at, rowid");
    st.bind(1, id);
    std::vector<std::string> out;
    while (st.step()) {
        out.push_back(st.text(0));
    }
    return out;
}

GameProgress AccountStore::progress(std::int64_t id, std::string_view gameId, engine::DateTime now) {
    Statement st = m_db.prepare(
        "SELECT energy, recharge_at, points_height FROM user_games WHERE user_id = ?1 AND game_id = ?2");
    st.bind(1, id).bind(2, AsciiText::lower(gameId));
    // A missing row is a mistake of the caller rather than an ordinary answer. connectGame or
    // isConnected has to come first.
    if (!st.step()) {
        throw std::logic_error("progress of a game the account is not connected to");
    }
    GameProgress p{static_cast<std::int32_t>(st.integer(0)), engine::DateTime::fromTicks(st.integer(1)),
                   static_cast<std::int32_t>(st.integer(2))};
    // One refill is applied however late the call comes, and the next is counted from now: due at
    // 12:00 and read at 15:00, energy becomes 20 and the next refill falls at 21:00.
    if (now >= p.rechargeAt) {
        p.energy = kMaxEnergy;
        p.rechargeAt = now + std::chrono::hours(kEnergyRechargeHours);
        // Stored at once, or the old due time would refill the energy again on the next call. This
        // makes a reading call write, so the caller has to commit.
        saveProgress(id, gameId, p);
    }
    return p;
}

// Writes the three values together, so pass a complete GameProgress, usually one from progress
// with changes made to it. It updates an existing row and does not create one.
void AccountStore::saveProgress(std::int64_t id, std::string_view gameId, const GameProgress& p) {
    m_db.prepare("UPDATE user_games SET energy = ?1, recharge_at = ?2, points_height = ?3 "
                 "WHERE user_id = ?4 AND game_id = ?5")
        .bind(1, p.energy)
        .bind(2, p.rechargeAt.ticks())
        .bind(3, p.pointsHeight)
        .bind(4, id)
        .bind(5, AsciiText::lower(gameId))
        .run();
}

bool AccountStore::hasEarningHistory(std::int64_t id) const {
    Statement st = m_db.prepare("SELECT EXISTS (SELECT 1 FROM point_batches WHERE user_id = ?1) OR "
                                "EXISTS (SELECT 1 FROM withdraws WHERE user_id = ?1)");
    st.bind(1, id);
    // A SELECT without FROM yields exactly one row, so the result of step needs no check.
    st.step();
    return st.integer(0) != 0;
}

// Missing provider ids and a missing inviter become empty text, while the username and the names
// stay optional. The list of games takes a query of its own.
User AccountStore::toUser(const Account& a) const {
    User u;
    u.Email = a.email;
    u.Username = a.username;
    u.GoogleProviderId = a.googleId.value_or("");
    u.AppleProviderId = a.appleId.value_or("");
    u.FacebookProviderId = a.facebookId.value_or("");
    // The account holds the balance in 64 bits and the game's record in 32.
    u.GamePoints = clampToInt32(a.gamePoints);
    u.NumberOfRefferals = a.numberOfReferrals;
    u.AdsWatched = a.adsWatched;
    u.Banned = a.banned;
    u.InvitedBy = a.invitedBy.value_or("");
    u.EmailConfirmed = a.emailConfirmed;
    u.FirstName = a.firstName;
    u.LastName = a.lastName;
    u.LastAdWatchedTimestamp = a.lastAdWatchedMs;
    u.ReferralCode = a.referralCode;
    u.PingTimestamp = a.pingMs;
    u.provider = a.provider;
    u.ConnectedGameIDs = connectedGames(a.id);
    // completeSignIn sets this after the call when the sign-in earned a connection bonus.
    u.HasConnectedNewGame = false;
    return u;
}

} // namespace pirrowick::server
