#pragma once

#include <stdexcept>
#include <string>

namespace pirrowick::server {

/// SQLite refused an operation (cannot open, disk full, constraint broken). The message names the
/// operation and SQLite's reason, never a bound value.
class DatabaseError final : public std::runtime_error {
public:
    DatabaseError(const std::string& message, int code) : std::runtime_error(message), m_code(code) {}
    /// SQLite's extended result code.
    int code() const { return m_code; }
    /// A UNIQUE or PRIMARY KEY constraint was broken (a concurrent insert of the same key).
    bool isUniqueViolation() const;

private:
    int m_code;
};

} // namespace pirrowick::server
