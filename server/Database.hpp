#pragma once

#include "server/DatabaseError.hpp"
#include "server/Statement.hpp"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

struct sqlite3;

namespace pirrowick::server {

/// The back-end's SQLite store: one connection (WAL journal, foreign keys on) shared by the request
/// threads, which take turns through `Transaction`. All work with the store happens inside one:
///
///     Database::Transaction tx = db.begin();
///     db.prepare("UPDATE users SET game_points = ?1 WHERE id = ?2").bind(1, points).bind(2, id).run();
///     tx.commit();                       // a transaction left without commit rolls back
///
/// Slow work (password hashing) must be done before `begin`, since a transaction holds every other
/// request back.
class Database final {
public:
    /// Opens or creates the file (":memory:" for a private in-memory store). Throws `DatabaseError`.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Exclusive use of the store until `commit` or destruction (rollback). Not re-entrant.
    class Transaction final {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        Database& m_db;
        std::unique_lock<std::mutex> m_lock;
        bool m_open = true;
    };

    Transaction begin() { return Transaction(*this); }

    /// A statement with "?N" parameters. Only inside a transaction of this thread.
    Statement prepare(std::string_view sql);
    /// Runs constant SQL without parameters (schema statements). Only inside a transaction.
    void executeScript(const char* sql);
    std::int64_t lastInsertId() const;
    /// Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

private:
    void requireTransaction() const;

    sqlite3* m_db = nullptr;
    std::mutex m_mutex;
    std::thread::id m_owner;
};

} // namespace pirrowick::server
