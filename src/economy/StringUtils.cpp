/*
 * Checks input texts against fixed length and character rules, without changing them or keeping
 * state. The ASCII-only rules compare byte counts directly, because a text that passes has one
 * byte per character. The password rule accepts other characters, so it measures through
 * `textLength`, and the email rule leaves the syntax to `EmailAddressParser`.
 */
#include "economy/StringUtils.hpp"

#include <algorithm>
#include <cstdint>

#include "economy/EmailAddressParser.hpp"
#include "platform/types/Utf8.hpp"

namespace pirrowick {

namespace {

constexpr std::size_t kUsernameMinLength = 6;
constexpr std::size_t kUsernameMaxLength = 12;
constexpr std::size_t kPasswordMinLength = 10;
constexpr std::size_t kVerificationCodeLength = 6;
constexpr std::size_t kWalletHexDigits = 40;

// Spelled out instead of using `std::isdigit`, which is undefined for negative `char` values such
// as UTF-8 bytes may give.
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUsernameChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '.' || c == '-'; }

} // namespace

std::size_t StringUtils::textLength(std::string_view text) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::uint32_t c = 0;
        const std::size_t n = engine::Utf8::decode(text, pos, c);
        // Stepping one byte here keeps the loop moving, since a decoded length of 0 would leave
        // `pos` in place for ever.
        if (n == 0) {
            ++units; // a byte that is no character stands for one replacement character
            ++pos;
            continue;
        }
        // Characters from U+10000 up take a surrogate pair in UTF-16: "a" followed by U+1F600
        // counts 1 + 2 = 3.
        units += c >= 0x10000 ? 2 : 1;
        pos += n;
    }
    return units;
}

bool StringUtils::IsValidUsername(std::string_view username) {
    // Only ASCII is allowed, so bytes and code units agree.
    return username.size() >= kUsernameMinLength && username.size() <= kUsernameMaxLength &&
           std::all_of(username.begin(), username.end(), isUsernameChar);
}

bool StringUtils::IsValidEmail(std::string_view emailaddress) {
    return !emailaddress.empty() && EmailAddressParser::parseMailbox(emailaddress).has_value();
}

bool StringUtils::IsValidERC20Wallet(std::string_view walletAddress) {
    // The size is tested first, so the reads of characters 0 and 1 stay in bounds even for an
    // empty text.
    if (walletAddress.size() != 2 + kWalletHexDigits || walletAddress[0] != '0' ||
        (walletAddress[1] != 'x' && walletAddress[1] != 'X')) {
        return false;
    }
    return std::all_of(walletAddress.begin() + 2, walletAddress.end(), isHexDigit);
}

bool StringUtils::isValidPassword(std::string_view password) {
    // Counts units, not visible characters: five characters beyond the basic plane already reach
    // 10.
    return textLength(password) >= kPasswordMinLength;
}

bool StringUtils::IsValidVerificationCode(std::string_view code) {
    return code.size() == kVerificationCodeLength && std::all_of(code.begin(), code.end(), isAsciiDigit);
}

} // namespace pirrowick
