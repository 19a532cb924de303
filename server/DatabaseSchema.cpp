/*
 * Brings a new database to the current schema, or confirms that an existing one already has it.
 * SQLite's user_version number decides: 0 means a store that was not set up yet, kVersion means
 * ready, and another number stops with an error. Tables, seed data and the version number are
 * written in one transaction, so a failure on the way leaves the store at 0 and the next start can
 * try again from the beginning.
 */
#include "server/DatabaseSchema.hpp"

#include "server/Database.hpp"
#include "server/SeedData.hpp"

#include <string>

namespace pirrowick::server {
namespace {

// Plain CREATE TABLE fails on a table that exists, so this runs only on a new store. The cascades
// work because Database switches foreign keys on. Deleting a user removes the rows that refer to
// it; deleting a game is refused while a user_games row refers to it, since that reference has no
// cascade. NOCASE makes emails that differ only in ASCII letter case clash, while UNIQUE still
// allows many NULLs, so accounts without a google_id can coexist. The key of account_codes leaves
// room for one code per user and purpose.
constexpr const char* kSchema = R"SQL(
CREATE TABLE games (
  game_id      TEXT PRIMARY KEY,              -- lower case
  store_id     TEXT NOT NULL,
  name         TEXT NOT NULL,
  is_featured  INTEGER NOT NULL DEFAULT 0,
  sort_order   INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE game_settings (
  game_id       TEXT PRIMARY KEY REFERENCES games(game_id) ON DELETE CASCADE,
  version       INTEGER NOT NULL,
  settings_json TEXT NOT NULL                 -- the settings record as sent, but for its Version
);
CREATE TABLE notification_lists (
  game_id  TEXT PRIMARY KEY REFERENCES games(game_id) ON DELETE CASCADE,
  version  INTEGER NOT NULL
);
CREATE TABLE notifications (
  game_id     TEXT NOT NULL REFERENCES games(game_id) ON DELETE CASCADE,
  id          INTEGER NOT NULL,
  type        INTEGER NOT NULL,
  title       TEXT NOT NULL,
  message     TEXT NOT NULL,
  created_at  INTEGER NOT NULL,
  PRIMARY KEY (game_id, id)
);
CREATE TABLE users (
  id                   INTEGER PRIMARY KEY,
  email                TEXT NOT NULL UNIQUE COLLATE NOCASE,
  username             TEXT UNIQUE COLLATE NOCASE,
  password_hash        TEXT,
  provider             TEXT NOT NULL,
  google_id            TEXT UNIQUE,
  facebook_id          TEXT UNIQUE,
  apple_id             TEXT UNIQUE,
  email_confirmed      INTEGER NOT NULL DEFAULT 0,
  game_points          INTEGER NOT NULL DEFAULT 0,
  invited_by           TEXT,
  number_of_referrals  INTEGER NOT NULL DEFAULT 0,
  ads_watched          INTEGER NOT NULL DEFAULT 0,
  banned               INTEGER NOT NULL DEFAULT 0,
  first_name           TEXT,
  last_name            TEXT,
  referral_code        TEXT NOT NULL,
  last_ad_watched_ms   INTEGER NOT NULL DEFAULT 0,
  ping_ms              INTEGER NOT NULL DEFAULT 0,
  notification_token   TEXT,
  created_at           INTEGER NOT NULL
);
CREATE TABLE user_games (
  user_id        INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  game_id        TEXT NOT NULL REFERENCES games(game_id),
  energy         INTEGER NOT NULL,
  recharge_at    INTEGER NOT NULL,
  points_height  INTEGER NOT NULL DEFAULT 0,
  connected_at   INTEGER NOT NULL,
  PRIMARY KEY (user_id, game_id)
);
CREATE TABLE point_batches (
  sync_guid      TEXT PRIMARY KEY,              -- canonical lower-case GUID text
  user_id        INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  game_id        TEXT NOT NULL,
  kind           TEXT NOT NULL,                 -- 'registration', 'guest' or 'pending'
  points         INTEGER NOT NULL,              -- the batch's totals as last taken
  survey_points  INTEGER NOT NULL,
  credited       INTEGER NOT NULL,              -- what the balance received for it
  created_at     INTEGER NOT NULL,
  updated_at     INTEGER NOT NULL
);
CREATE INDEX point_batches_user ON point_batches(user_id);
CREATE TABLE sessions (
  token_hash  TEXT PRIMARY KEY,                 -- SHA-256 of the cookie value; the value is never kept
  user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  game_id     TEXT NOT NULL,
  created_at  INTEGER NOT NULL,
  expires_at  INTEGER NOT NULL
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE account_codes (
  user_id        INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  purpose        TEXT NOT NULL,                 -- 'verification' or 'reset'
  code_hash      TEXT NOT NULL,                 -- SHA-256 of salt and code
  salt           TEXT NOT NULL,
  issued_at      INTEGER NOT NULL,
  expires_at     INTEGER NOT NULL,
  attempts_left  INTEGER NOT NULL,
  PRIMARY KEY (user_id, purpose)
);
CREATE TABLE withdraw_methods (
  withdraw_type  TEXT PRIMARY KEY,              -- 'Blockchain', 'Coinbase', 'PayPal'
  available      INTEGER NOT NULL,
  fee_usd        TEXT NOT NULL
);
CREATE TABLE exchange_rates (
  currency      TEXT PRIMARY KEY,               -- 'BTC', 'ETH', 'USDT', 'USD'
  usd_per_unit  TEXT NOT NULL
);
CREATE TABLE withdraws (
  id              INTEGER PRIMARY KEY,
  user_id         INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  credits         INTEGER NOT NULL,
  withdraw_type   TEXT NOT NULL,
  currency        TEXT NOT NULL,
  destination     TEXT NOT NULL COLLATE NOCASE,
  payout          TEXT NOT NULL,
  cost_usd        TEXT NOT NULL,
  status          TEXT NOT NULL,                -- 'pending', 'paid' or 'failed'
  transaction_id  TEXT NOT NULL DEFAULT '',
  requested_at    INTEGER NOT NULL,
  finished_at     INTEGER
);
CREATE INDEX withdraws_user ON withdraws(user_id);
CREATE INDEX withdraws_destination ON withdraws(destination, status);
)SQL";

} // namespace

// Must be called with no transaction open on this thread, because it begins its own and the mutex
// is not re-entrant.
void DatabaseSchema::prepare(Database& db) {
    Database::Transaction tx = db.begin();
    // The version is read inside the write transaction, so two servers starting on the same new
    // file cannot both see 0: the second waits, then finds the finished schema.
    Statement version = db.prepare("PRAGMA user_version");
    version.step();
    const auto current = version.integer(0);
    // Returning without a commit rolls back, which loses nothing as only a read took place.
    if (current == kVersion) {
        return;
    }
    // There is no migration, so an older number is refused just like a newer one. The error
    // carries code 0 because SQLite itself reported no failure.
    if (current != 0) {
        throw DatabaseError("the database has schema version " + std::to_string(current) +
                                ", this server knows " + std::to_string(kVersion),
                            0);
    }
    db.executeScript(kSchema);
    // Comes after the schema, as the seed rows need the tables, and before the commit, so that no
    // other connection sees an unseeded store.
    SeedData::apply(db);
    // The number is written out in the SQL and must change together with kVersion. With kVersion
    // at 2 and this text still at 1, a new store would be stamped 1 and refused at the next start.
    db.executeScript("PRAGMA user_version = 1");
    tx.commit();
}

} // namespace pirrowick::server
