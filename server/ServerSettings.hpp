#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pirrowick::server {

/// How one back-end runs: where it listens, its certificate, store and secrets, and the rules that
/// are the operator's choice. The defaults are those of local play; tests change what they need.
struct ServerSettings {
    /// Loopback by default: the reference back-end is for one machine.
    std::string host = "127.0.0.1";
    /// 5001 is the development server's port; 0 picks a free one (tests).
    int port = 5001;
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
    std::filesystem::path databaseFile;
    /// The secrets file shared with the game (cipher pass phrase).
    std::filesystem::path secretsFile;
    /// When set, the bound port is written here (followed by a line break) once the server listens.
    std::optional<std::filesystem::path> portFile;

    /// Development mode: provider tokens in the development form are accepted, verification and
    /// reset codes are written to the log, and cash-outs are settled after `withdrawSettleAfter`.
    /// Outside it provider sign-in answers that verification is not configured, and codes are not
    /// delivered (no mail service is configured).
    bool developmentMode = true;

    /// scrypt cost of new password hashes (2^N). Lower only in tests.
    int passwordHashLog2N = 15;
    /// A sign-in session lasts this long from its creation.
    std::chrono::hours sessionLifetime{24 * 30};
    /// The wait between two verification codes, and between two reset links, of one account.
    std::chrono::minutes codeRequestWait{5};
    /// How long a verification code or reset link stays valid, and how many wrong tries it survives.
    std::chrono::minutes codeLifetime{30};
    int codeAttempts = 5;

    /// Cash-outs need at least this balance.
    int minimumWithdrawPoints = 20000;
    /// Development mode: a pending cash-out is marked paid (with a made-up transaction id) once it is
    /// this old. Zero leaves cash-outs pending.
    std::chrono::seconds withdrawSettleAfter{60};

    /// Every Nth points registration of an account in a game (by its registration counter) that
    /// comes from an ad is doubled. Zero switches the double bonus off.
    int doubleBonusEvery = 5;
    /// Points granted when an account is used on another of the maker's games, and the most games
    /// (the first one included) that count.
    int connectionBonusPoints = 1000;
    int connectionBonusGames = 4;

    /// Reads the command line (arguments after the program name). Throws `std::invalid_argument`
    /// with a message naming the option for an unknown option or a bad value. `helpText` describes
    /// them.
    static ServerSettings fromArguments(const std::vector<std::string>& arguments);
    static std::string helpText();
};

} // namespace pirrowick::server
