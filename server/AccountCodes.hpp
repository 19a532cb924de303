#pragma once

#include "platform/types/DateTime.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pirrowick::server {

class Database;

/// The one-time codes mailed to an account: six-digit email verification codes and password-reset
/// link codes. One live code per account and purpose; a new code replaces the old. The store keeps a
/// salted SHA-256 of each code, never the code. A code expires after its lifetime and after a number
/// of wrong tries. Every call runs inside the caller's transaction.
class AccountCodes final {
public:
    enum class Purpose { Verification, PasswordReset };
    enum class Check { Correct, Incorrect, NoLiveCode };

    struct Rules {
        std::chrono::minutes requestWait{5};
        std::chrono::minutes lifetime{30};
        int attempts = 5;
    };

    AccountCodes(Database& db, Rules rules) : m_db(db), m_rules(rules) {}

    /// A new code, or nothing while the wait since the last one has not passed.
    std::optional<std::string> issue(std::int64_t userId, Purpose purpose, engine::DateTime now);
    /// Checks `code`; a correct one is used up, a wrong one costs a try.
    Check check(std::int64_t userId, Purpose purpose, std::string_view code, engine::DateTime now);

private:
    Database& m_db;
    Rules m_rules;
};

} // namespace pirrowick::server
