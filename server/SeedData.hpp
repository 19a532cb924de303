#pragma once

namespace pirrowick::server {

class Database;

/// What a new store starts with, so that a fresh game receives something of everything: the
/// maker's games (this one, "qelvaro", among them) with their settings (version 1, the game's own
/// defaults as values) and a notifications list (version 1), the cash-out destinations (all
/// offered, no fees) and reference exchange rates. No accounts are seeded.
class SeedData final {
public:
    SeedData() = delete;
    /// Inside the schema's transaction.
    static void apply(Database& db);
};

} // namespace pirrowick::server
