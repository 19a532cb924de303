/*
 * Wraps SQLite's C statement calls so that a failed prepare, bind or step becomes a
 * `DatabaseError` with the connection's message and extended code. A statement is prepared on
 * construction, filled by chained binds, run with `step` or `run`, and finalized on destruction.
 * Columns may be read only after a `step` that returned true, and nothing here resets a statement
 * for reuse.
 */
#include "server/Statement.hpp"

#include "server/DatabaseError.hpp"

#include <sqlite3.h>
#include <string>

namespace pirrowick::server {

// SQLite gives a duplicate a different extended code for a UNIQUE constraint than for a primary
// key, so both count. The plain result code would not tell them from other constraint failures.
bool DatabaseError::isUniqueViolation() const {
    return m_code == SQLITE_CONSTRAINT_UNIQUE || m_code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db) {
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        throw DatabaseError(std::string("preparing a statement failed: ") + sqlite3_errmsg(db),
                            sqlite3_extended_errcode(db));
    }
}

Statement::~Statement() {
    if (m_stmt != nullptr) {
        sqlite3_finalize(m_stmt);
    }
}

// Clearing the source's handle makes its destructor skip the finalize; otherwise both objects
// would finalize the same statement.
Statement::Statement(Statement&& other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt) {
    other.m_stmt = nullptr;
}

void Statement::check(int rc, const char* what) const {
    if (rc != SQLITE_OK) {
        throw DatabaseError(std::string(what) + " failed: " + sqlite3_errmsg(m_db),
                            sqlite3_extended_errcode(m_db));
    }
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(m_stmt, index, value), "binding a number");
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer need not
    // last until `step`.
    check(sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "binding a text");
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
    return value ? bind(index, std::string_view(*value)) : bindNull(index);
}

Statement& Statement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index), "binding null");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw DatabaseError(std::string("statement failed: ") + sqlite3_errmsg(m_db),
                        sqlite3_extended_errcode(m_db));
}

void Statement::run() {
    while (step()) {
    }
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (p == nullptr) {
        return {};
    }
    // The size is asked for after the text, because `sqlite3_column_text` may convert the value
    // and change its length.
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

std::optional<std::string> Statement::optionalText(int column) const {
    if (isNull(column)) {
        return std::nullopt;
    }
    return text(column);
}

} // namespace pirrowick::server
