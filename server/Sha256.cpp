/*
 * Hashes the bytes with OpenSSL's one-shot digest call and writes each byte as two digits, high
 * half first, so 0xA7 becomes "a7"; a failed call throws `std::runtime_error`.
 */
#include "server/Sha256.hpp"

#include <openssl/evp.h>
#include <stdexcept>

namespace pirrowick::server {

std::string Sha256::hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

} // namespace pirrowick::server
