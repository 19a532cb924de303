#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pirrowick::server {

/// Values from OpenSSL's cryptographic random generator: session ids, codes, salts, transaction ids.
/// Each throws `std::runtime_error` if the generator fails (never a weaker fallback). Thread-safe.
class SecureRandom final {
public:
    SecureRandom() = delete;

    static std::vector<std::uint8_t> bytes(std::size_t count);
    /// `byteCount` random bytes as unpadded Base64url text (URL- and cookie-safe).
    static std::string token(std::size_t byteCount = 32);
    /// `count` decimal digits, each uniform (a six-digit code may start with 0).
    static std::string digits(std::size_t count);
    /// `byteCount` random bytes as lower-case hexadecimal.
    static std::string hex(std::size_t byteCount);
};

} // namespace pirrowick::server
