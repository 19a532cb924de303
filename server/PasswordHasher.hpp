#pragma once

#include <string>
#include <string_view>

namespace pirrowick::server {

/// Passwords are kept only as salted scrypt hashes, as one text:
///     "scrypt$<log2 N>$<r>$<p>$<salt, Base64url>$<hash, Base64url>"
/// with a fresh 16-byte salt per password and a 32-byte hash. The cost travels with each hash, so a
/// store can hold hashes of several costs and each still verifies.
///
/// The default cost (N = 2^15, r = 8, p = 1: 32 MiB and some tens of milliseconds per hash) is for
/// real use; tests lower `log2N` through the server settings, never the default. Thread-safe.
class PasswordHasher final {
public:
    static constexpr int kDefaultLog2N = 15;
    static constexpr int kMinLog2N = 10;
    static constexpr int kMaxLog2N = 20;

    explicit PasswordHasher(int log2N = kDefaultLog2N);

    /// A new hash of `password` (its bytes as given). Throws `std::runtime_error` if OpenSSL fails.
    std::string hash(std::string_view password) const;
    /// True when `password` matches `stored` (compared in constant time). A stored text that is not a
    /// hash of this form, or whose cost lies outside the accepted range, never matches.
    bool verify(std::string_view password, std::string_view stored) const;

    int log2N() const { return m_log2N; }

private:
    int m_log2N;
};

} // namespace pirrowick::server
