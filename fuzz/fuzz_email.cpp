// EmailAddressParser and StringUtils: every text the player types before it goes to the back-end
// (email, username, password, verification code, wallet address). The email parser's result must
// read back as itself; the other rules are checked against their regular expressions.

#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "economy/EmailAddressParser.hpp"
#include "economy/StringUtils.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::EmailAddressParser;
using pirrowick::StringUtils;
using pirrowick::fuzz::require;

// Feeds one text to every validation rule and compares each answer with a second way of working it
// out: the parser itself, a regular expression or a plain loop.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto mailbox = EmailAddressParser::parseMailbox(text);
    require(StringUtils::IsValidEmail(text) == mailbox.has_value(), "IsValidEmail is the parser's answer");
    if (mailbox) {
        require(text.find_first_of("\r\n") == std::string::npos, "no line break in an address");
        // Parsing must settle after one step: the extracted address gives itself again, with no
        // display name.
        const auto again = EmailAddressParser::parseMailbox(mailbox->address);
        require(again && again->address == mailbox->address && again->displayName.empty(),
                "the address alone is a mailbox of itself");
        if (!mailbox->displayName.empty()) {
            const auto named = EmailAddressParser::parseMailbox(mailbox->displayName + " <" + mailbox->address + ">");
            // Only the address is compared; the display name may come back in another form.
            require(named && named->address == mailbox->address, "name and address read back");
        }
    }

    // Static, so the expressions are compiled once and not for every input. This one sets no
    // length, hence the separate 6 to 12 check below.
    static const std::regex username("^[a-zA-Z0-9_.-]*$", std::regex::icase);
    static const std::regex wallet("^0x[a-fA-F0-9]{40}$", std::regex::icase);
    // std::regex can recurse deeply on long texts. 64 bytes still cover both rules, as a wallet
    // has 42 characters and a username at most 12.
    if (size <= 64) {
        const bool expectUsername = size >= 6 && size <= 12 && std::regex_match(text, username);
        require(StringUtils::IsValidUsername(text) == expectUsername, "username rule");
        require(StringUtils::IsValidERC20Wallet(text) == std::regex_match(text, wallet), "wallet rule");
    }
    // Starting from the length keeps an empty text from passing the loop as valid.
    bool sixDigits = size == 6;
    for (char c : text) {
        sixDigits = sixDigits && c >= '0' && c <= '9';
    }
    require(StringUtils::IsValidVerificationCode(text) == sixDigits, "verification code rule");
    // Counted by textLength and not by size, which is the number of bytes.
    require(StringUtils::isValidPassword(text) == (StringUtils::textLength(text) >= 10), "password rule");
    return 0;
}
