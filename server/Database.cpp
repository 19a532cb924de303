/*
 * Wraps one SQLite connection and makes threads take turns on it. A Transaction locks the mutex,
 * notes its thread as the owner and opens an SQL transaction; prepare and executeScript assert
 * that the caller is that owner. Leaving the scope rolls back unless commit succeeded, then clears
 * the owner and releases the mutex.
 */
#include "server/Database.hpp"

#include <cassert>
#include <sqlite3.h>
#include <string>

namespace pirrowick::server {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// Runs SQL that returns no rows of interest and turns a failure into DatabaseError. The message is
// copied before it is freed, since SQLite allocated it.
void exec(sqlite3* db, const char* sql, const char* what) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string reason = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw DatabaseError(std::string(what) + " failed: " + reason, sqlite3_extended_errcode(db));
    }
}

} // namespace

Database::Database(const std::filesystem::path& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("cannot open the database " + file.string() + ": " + reason, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // The mutex orders only this object's threads; the timeout covers waiting for locks held by
    // other connections to the file.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    try {
        exec(m_db, "PRAGMA journal_mode=WAL", "setting the journal mode");
        exec(m_db, "PRAGMA synchronous=FULL", "setting the sync mode");
        exec(m_db, "PRAGMA foreign_keys=ON", "switching foreign keys on");
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the handle is closed here.
        sqlite3_close(m_db);
        throw;
    }
}

Database::~Database() {
    sqlite3_close(m_db);
}

Database::Transaction::Transaction(Database& db) : m_db(db), m_lock(db.m_mutex) {
    m_db.m_owner = std::this_thread::get_id();
    try {
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not halfway through the work.
        exec(m_db.m_db, "BEGIN IMMEDIATE", "starting a transaction");
    } catch (...) {
        m_db.m_owner = {};
        throw;
    }
}

Database::Transaction::~Transaction() {
    if (m_open) {
        // The result is ignored, since a destructor must not throw.
        sqlite3_exec(m_db.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Cleared while the mutex is still held: m_lock is released only after this body ends.
    m_db.m_owner = {};
}

void Database::Transaction::commit() {
    assert(m_open && "commit of a finished transaction");
    exec(m_db.m_db, "COMMIT", "committing");
    // Reached only when COMMIT succeeded; after a failure the destructor still rolls back. The
    // mutex stays locked until the Transaction is destroyed.
    m_open = false;
}

void Database::requireTransaction() const {
    assert(m_owner == std::this_thread::get_id() && "the store is used outside a transaction of this thread");
}

Statement Database::prepare(std::string_view sql) {
    requireTransaction();
    return Statement(m_db, sql);
}

void Database::executeScript(const char* sql) {
    requireTransaction();
    exec(m_db, sql, "running the schema");
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

} // namespace pirrowick::server
