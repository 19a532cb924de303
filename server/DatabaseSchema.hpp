#pragma once

namespace pirrowick::server {

class Database;

/// Creates the back-end's tables in a new store, and checks that an existing store has the version
/// this build knows. Times are kept as DateTime ticks (100 ns since year 1, UTC); decimals as their
/// exact text. A new store gets the seed data (`SeedData`).
class DatabaseSchema final {
public:
    static constexpr int kVersion = 1;

    DatabaseSchema() = delete;

    /// Throws `DatabaseError` when the store was made by a newer build or cannot be written.
    static void prepare(Database& db);
};

} // namespace pirrowick::server
