#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pirrowick {

/// One parsed mailbox: the address proper and the display name that came with it, if any.
struct ParsedMailbox {
    /// The address as written in the text (local part, "@", domain), comments and outer spaces left out.
    std::string address;
    /// The display name as written before the angle brackets (quotes kept); empty when none.
    std::string displayName;
};

/// Strict parser for one Internet mailbox: `addr-spec` ("user@example.com") or `name-addr`
/// ("John Doe <user@example.com>"), after the grammar of the Internet Message Format.
///
/// The text is UTF-8. Accepted: dot-atom and quoted-string local parts, dot-atom domains and
/// domain literals ("user@[127.0.0.1]"), comments and spaces or tabs where the grammar allows
/// folding white space, UTF-8 letters beyond ASCII in atoms, quoted strings and literals (the
/// internationalised form), and dots in an unquoted display name ("J. Smith <j@example.com>").
/// Refused: everything else, in particular a group or a list, a source route, a missing or second
/// "@", empty, leading, trailing or doubled dots in an atom, text after the mailbox, invalid UTF-8,
/// control characters, and any line break (a typed address is one line; a break could start a new
/// header wherever the address is written out).
///
/// Pure; no state; never throws.
class EmailAddressParser final {
public:
    EmailAddressParser() = delete;

    /// The mailbox of `text`, or nothing when `text` is not exactly one well-formed mailbox.
    static std::optional<ParsedMailbox> parseMailbox(std::string_view text);
};

} // namespace pirrowick
