/*
 * Wraps OpenSSL's RAND_bytes: bytes() is the single point that calls it and checks for failure,
 * and the other methods only turn its output into text.
 */
#include "server/SecureRandom.hpp"

#include "server/Base64Url.hpp"

#include <openssl/rand.h>
#include <stdexcept>

namespace pirrowick::server {

std::vector<std::uint8_t> SecureRandom::bytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    // A count of zero skips the generator and returns an empty vector.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the cryptographic random generator failed");
    }
    return out;
}

std::string SecureRandom::token(std::size_t byteCount) {
    return Base64Url::encode(bytes(byteCount));
}

std::string SecureRandom::digits(std::size_t count) {
    std::string out;
    // Rejected bytes leave the text short, so further rounds follow. Each round draws `count`
    // bytes again, hence the size check inside.
    while (out.size() < count) {
        for (std::uint8_t b : bytes(count)) {
            // 250 is the largest multiple of 10 below 256: rejecting the rest keeps every digit uniform.
            if (b < 250 && out.size() < count) {
                out.push_back(static_cast<char>('0' + b % 10));
            }
        }
    }
    return out;
}

std::string SecureRandom::hex(std::size_t byteCount) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes(byteCount)) {
        // High half first, so byte 10 becomes "0a".
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
    }
    return out;
}

} // namespace pirrowick::server
