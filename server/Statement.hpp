#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pirrowick::server {

/// One prepared SQLite statement. Values only ever reach SQL through `bind` (parameters "?1", "?2",
/// ...), never by splicing text into the statement. Made by `Database::prepare` inside a transaction
/// and used on that thread only; not copyable.
class Statement final {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    /// Parameters count from 1. Each returns the statement so that binds chain.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    /// Binds SQL NULL for no text.
    Statement& bind(int index, const std::optional<std::string>& value);
    Statement& bindNull(int index);

    /// Runs to the next row: true while there is one, false when done. Throws `DatabaseError`.
    bool step();
    /// Runs a statement that yields no rows (INSERT, UPDATE, DELETE) to its end.
    void run();

    /// Columns of the current row, counted from 0.
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    /// NULL reads as "".
    std::string text(int column) const;
    /// NULL reads as no text.
    std::optional<std::string> optionalText(int column) const;

private:
    void check(int rc, const char* what) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace pirrowick::server
