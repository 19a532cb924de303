#pragma once

#include "economy/User.hpp"
#include "platform/types/DateTime.hpp"
#include "server/Account.hpp"
#include "server/GameProgress.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pirrowick::server {

class Database;

/// The accounts, their provider links and their per-game data. Emails and usernames are unique
/// regardless of ASCII letter case. Every call runs inside the caller's transaction; writes that
/// break a uniqueness rule raise `DatabaseError` (a concurrent registration of the same key).
class AccountStore final {
public:
    static constexpr std::int32_t kMaxEnergy = 20;
    static constexpr int kEnergyRechargeHours = 6;

    struct NewAccount {
        std::string email;
        std::string provider;
        std::optional<std::string> passwordHash;
        /// The provider account id, for provider accounts.
        std::optional<std::string> providerSubject;
        std::optional<std::string> firstName;
        std::optional<std::string> lastName;
        bool emailConfirmed = false;
    };

    explicit AccountStore(Database& db) : m_db(db) {}

    std::optional<Account> byId(std::int64_t id) const;
    std::optional<Account> byEmail(std::string_view email) const;
    /// `provider` "google", "facebook" or "apple".
    std::optional<Account> byProvider(std::string_view provider, std::string_view subject) const;
    std::optional<Account> byUsername(std::string_view username) const;

    Account create(const NewAccount& account, engine::DateTime now);
    void remove(std::int64_t id);

    void setPasswordHash(std::int64_t id, std::string_view hash);
    void confirmEmail(std::int64_t id);
    void setUsername(std::int64_t id, std::string_view username);
    /// Records `referrer` as the one who invited `id`, and counts the referral on the referrer.
    void setReferral(std::int64_t id, const Account& referrer);
    void linkProvider(std::int64_t id, std::string_view provider, std::string_view subject);
    void setNotificationToken(std::int64_t id, const std::optional<std::string>& token);
    void setPing(std::int64_t id, engine::DateTime now);
    /// Adds to the balance, which stays within 0 and the largest 32-bit value.
    void addPoints(std::int64_t id, std::int64_t delta);
    void setPoints(std::int64_t id, std::int64_t points);
    void countAdWatched(std::int64_t id, engine::DateTime now);

    /// Connects the game to the account (its energy full, refill in 6 hours). Returns the number of
    /// games connected after this one, or 0 when it was connected already.
    int connectGame(std::int64_t id, std::string_view gameId, engine::DateTime now);
    bool isConnected(std::int64_t id, std::string_view gameId) const;
    std::vector<std::string> connectedGames(std::int64_t id) const;
    /// The account's data for a connected game, with a due energy refill applied (and stored): once
    /// the refill time has come, energy is full again and the next refill is 6 hours from now.
    GameProgress progress(std::int64_t id, std::string_view gameId, engine::DateTime now);
    void saveProgress(std::int64_t id, std::string_view gameId, const GameProgress& progress);

    /// True once the account has taken any points batch or made a cash-out.
    bool hasEarningHistory(std::int64_t id) const;

    /// The account as the game's `User` record (connected games included).
    User toUser(const Account& account) const;

private:
    Database& m_db;
};

} // namespace pirrowick::server
