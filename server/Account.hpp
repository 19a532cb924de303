#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pirrowick::server {

/// One account as the back-end keeps it (a row of `users`).
struct Account {
    std::int64_t id = 0;
    /// As first registered; unique regardless of ASCII letter case.
    std::string email;
    std::optional<std::string> username;
    /// Only for accounts created with email and password.
    std::optional<std::string> passwordHash;
    /// How the account was created: "email", "google" or "facebook".
    std::string provider;
    std::optional<std::string> googleId;
    std::optional<std::string> facebookId;
    std::optional<std::string> appleId;
    bool emailConfirmed = false;
    std::int64_t gamePoints = 0;
    std::optional<std::string> invitedBy;
    std::int32_t numberOfReferrals = 0;
    std::int32_t adsWatched = 0;
    bool banned = false;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::string referralCode;
    std::int64_t lastAdWatchedMs = 0;
    std::int64_t pingMs = 0;

    /// Ways the player can sign in: the password (email accounts) and each linked provider.
    int signInMethodCount() const {
        return (provider == "email" ? 1 : 0) + (googleId ? 1 : 0) + (facebookId ? 1 : 0) + (appleId ? 1 : 0);
    }
};

} // namespace pirrowick::server
