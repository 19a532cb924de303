#pragma once

#include <cstddef>
#include <string_view>

namespace pirrowick {

/// The input rules that the game applies before it sends a username, a referral, an email
/// address, a password, a verification code or a wallet address to the back-end.
///
/// Texts are UTF-8; a null text is passed as the empty text. Lengths count 16-bit code units
/// (`textLength`), as the back-end and the input fields do. Every rule is pure and never throws;
/// a text with invalid UTF-8 fails every rule but `isValidPassword`, which looks at length alone.
class StringUtils final {
public:
    StringUtils() = delete;

    /// 6 to 12 characters, each an ASCII letter, digit, "_", "." or "-".
    static bool IsValidUsername(std::string_view username);

    /// Exactly one well-formed mailbox: "user@example.com" or "Name <user@example.com>"
    /// (see `EmailAddressParser`).
    static bool IsValidEmail(std::string_view emailaddress);

    /// "0x" or "0X" followed by exactly 40 hexadecimal digits of either case.
    static bool IsValidERC20Wallet(std::string_view walletAddress);

    /// 10 or more characters; nothing but the length is looked at.
    static bool isValidPassword(std::string_view password);

    /// Exactly 6 characters, each a digit 0-9.
    static bool IsValidVerificationCode(std::string_view code);

    /// Length of a UTF-8 text in 16-bit code units: 1 per character of the basic plane, 2 beyond
    /// it; each byte of an invalid sequence counts as one unit.
    static std::size_t textLength(std::string_view text);
};

} // namespace pirrowick
