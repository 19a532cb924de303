/*
 * Turns the command line into a `ServerSettings`: it starts from the struct's defaults, overwrites
 * a field for each option met, then checks that the paths without a default were given. Bad input
 * ends in `std::invalid_argument`, so a caller gets complete settings or none. The help text is
 * written by hand, so an option, range or default that changes has to be changed there too.
 */
#include "server/ServerSettings.hpp"

#include "server/PasswordHasher.hpp"

#include <charconv>
#include <stdexcept>

namespace pirrowick::server {
namespace {

// Accepts the text only if the whole of it is a decimal number from `low` to `high`, both
// included. `from_chars` takes no leading space or plus sign and reports empty or overflowing text
// through `ec`. The pointer test catches leftovers: "80a" gives 80, stops at the "a" and is
// refused.
long long number(const std::string& option, const std::string& text, long long low, long long high) {
    long long value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || value < low || value > high) {
        throw std::invalid_argument(option + " needs a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

} // namespace

// Options apply from left to right, so a repeated one keeps its last value and the later of
// `--production` and `--development` wins.
ServerSettings ServerSettings::fromArguments(const std::vector<std::string>& arguments) {
    ServerSettings s;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // The two mode switches take no value, so they must be handled before the step that
        // consumes the next argument.
        if (option == "--production") {
            s.developmentMode = false;
            continue;
        }
        if (option == "--development") {
            s.developmentMode = true;
            continue;
        }
        // Whatever gets this far needs a value. A last argument without one is refused before its
        // name is looked up, so even an unknown "--" option in that place is reported as needing a
        // value.
        if (i + 1 >= arguments.size()) {
            throw std::invalid_argument(option.rfind("--", 0) == 0
                                            ? option + " needs a value"
                                            : "unexpected argument \"" + option + "\"");
        }
        // Moves `i` past the value, which is taken as it stands: with `--host --port 5001` the
        // host becomes "--port", and 5001, now last, is refused as an unexpected argument.
        const std::string& value = arguments[++i];
        if (option == "--host") {
            s.host = value;
        } else if (option == "--port") {
            s.port = static_cast<int>(number(option, value, 0, 65535));
        } else if (option == "--cert") {
            s.certificateFile = value;
        } else if (option == "--key") {
            s.keyFile = value;
        } else if (option == "--database") {
            s.databaseFile = value;
        } else if (option == "--secrets") {
            s.secretsFile = value;
        } else if (option == "--port-file") {
            s.portFile = std::filesystem::path(value);
        } else if (option == "--password-cost") {
            s.passwordHashLog2N =
                static_cast<int>(number(option, value, PasswordHasher::kMinLog2N, PasswordHasher::kMaxLog2N));
        } else if (option == "--min-withdraw-points") {
            // The upper bound stays below 2,147,483,647, the largest 32-bit `int`, so the cast
            // keeps the value.
            s.minimumWithdrawPoints = static_cast<int>(number(option, value, 1, 2'000'000'000));
        } else if (option == "--settle-withdraws-after") {
            s.withdrawSettleAfter = std::chrono::seconds(number(option, value, 0, 365LL * 24 * 3600));
        } else if (option == "--double-bonus-every") {
            s.doubleBonusEvery = static_cast<int>(number(option, value, 0, 1'000'000));
        } else {
            throw std::invalid_argument("unknown option \"" + option + "\" (see --help)");
        }
    }
    if (s.host.empty()) {
        throw std::invalid_argument("--host must not be empty");
    }
    // Pairs each required path with its option name, so that the error names the first empty one
    // in this order. An option given with an empty value is caught here as well.
    for (const auto& [name, path] :
         {std::pair{"--cert", &s.certificateFile}, std::pair{"--key", &s.keyFile},
          std::pair{"--database", &s.databaseFile}, std::pair{"--secrets", &s.secretsFile}}) {
        if (path->empty()) {
            throw std::invalid_argument(std::string(name) + " is required");
        }
    }
    return s;
}

std::string ServerSettings::helpText() {
    return "pirrowick-server: the reference back-end (HTTPS, enciphered envelope, SQLite)\n"
           "\n"
           "  --cert FILE                  PEM certificate to serve (required)\n"
           "  --key FILE                   its PEM private key (required)\n"
           "  --database FILE              SQLite store, created with seed data when new (required)\n"
           "  --secrets FILE               the secrets file shared with the game (required)\n"
           "  --host ADDRESS               address to listen on (default 127.0.0.1)\n"
           "  --port N                     port (default 5001; 0 picks a free one)\n"
           "  --port-file FILE             write the bound port here once listening\n"
           "  --development                development mode (the default): development provider\n"
           "                               tokens, codes in the log, cash-outs settled after a while\n"
           "  --production                 none of that: provider sign-in is refused as not configured\n"
           "  --password-cost N            scrypt cost of new password hashes, 2^N (default 15)\n"
           "  --min-withdraw-points N      smallest balance that may be cashed out (default 20000)\n"
           "  --settle-withdraws-after S   development: mark cash-outs paid after S seconds (default 60)\n"
           "  --double-bonus-every N       every Nth ad registration is doubled (default 5; 0 = never)\n"
           "  --make-dev-token PROVIDER ID EMAIL\n"
           "                               print a development provider token and exit (needs --secrets)\n";
}

} // namespace pirrowick::server
