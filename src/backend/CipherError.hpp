#pragma once

#include <stdexcept>
#include <string>

namespace pirrowick {

/// A text that cannot be enciphered or deciphered. The message gives the reason (bad Base64, too
/// short, wrong length, invalid padding, ...) and never any key, pass phrase or plain text.
class CipherError final : public std::runtime_error {
public:
    explicit CipherError(const std::string& reason) : std::runtime_error(reason) {}
};

} // namespace pirrowick
