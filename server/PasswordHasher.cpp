/*
 * Derives scrypt hashes from passwords and checks passwords against stored ones. hash() draws a
 * salt, runs derive() at the configured cost and joins parameters, salt and result into one text.
 * verify() takes that text apart, checks every field, and repeats the derivation with the stored
 * parameters rather than the object's own. The two must therefore agree on field order and hash
 * length.
 */
#include "server/PasswordHasher.hpp"

#include "server/Base64Url.hpp"
#include "server/SecureRandom.hpp"

#include <charconv>
#include <cstdint>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <vector>

namespace pirrowick::server {
namespace {

constexpr int kR = 8;
constexpr int kP = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Upper bounds for parameters read back from a stored text; they limit the memory and time one
// verification can take.
constexpr int kMaxR = 16;
constexpr int kMaxP = 4;

bool derive(std::string_view password, const std::vector<std::uint8_t>& salt, int log2N, int r, int p,
            std::uint8_t* out, std::size_t outLength) {
    // Callers must have range-checked log2N, since it is used as a shift count. For log2N 15, r 8,
    // p 1 the limit is 2 * 32 MiB + 1 MiB = 65 MiB; scrypt fails if it needs more than the limit.
    const std::uint64_t n = std::uint64_t{1} << log2N;
    // scrypt needs 128 * r * N bytes (plus a little); allow twice that.
    const std::uint64_t maxMem = 2 * 128 * static_cast<std::uint64_t>(r) * n * static_cast<std::uint64_t>(p) +
                                 (std::uint64_t{1} << 20);
    return EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), n,
                          static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(p), maxMem, out,
                          outLength) == 1;
}

bool parseInt(std::string_view text, int& value) {
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "15x" fails, as does an empty field.
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Keeps empty parts, so "a$$b" gives three and an empty text gives one. The parts are views into
// `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

} // namespace

PasswordHasher::PasswordHasher(int log2N) : m_log2N(log2N) {
    if (log2N < kMinLog2N || log2N > kMaxLog2N) {
        throw std::invalid_argument("the password hash cost must lie between 10 and 20");
    }
}

std::string PasswordHasher::hash(std::string_view password) const {
    const std::vector<std::uint8_t> salt = SecureRandom::bytes(kSaltBytes);
    std::uint8_t out[kHashBytes];
    if (!derive(password, salt, m_log2N, kR, kP, out, sizeof out)) {
        throw std::runtime_error("scrypt failed");
    }
    return "scrypt$" + std::to_string(m_log2N) + "$" + std::to_string(kR) + "$" + std::to_string(kP) + "$" +
           Base64Url::encode(salt) + "$" + Base64Url::encode(std::span<const std::uint8_t>(out, sizeof out));
}

bool PasswordHasher::verify(std::string_view password, std::string_view stored) const {
    const std::vector<std::string_view> parts = split(stored, '$');
    int log2N = 0;
    int r = 0;
    int p = 0;
    if (parts.size() != 6 || parts[0] != "scrypt" || !parseInt(parts[1], log2N) || !parseInt(parts[2], r) ||
        !parseInt(parts[3], p) || log2N < kMinLog2N || log2N > kMaxLog2N || r < 1 || r > kMaxR || p < 1 ||
        p > kMaxP) {
        return false;
    }
    const auto salt = Base64Url::decode(parts[4]);
    const auto expected = Base64Url::decode(parts[5]);
    // The exact hash length matters because the comparison below reads kHashBytes from both sides.
    // The salt may have any length but zero.
    if (!salt || salt->empty() || !expected || expected->size() != kHashBytes) {
        return false;
    }
    std::uint8_t out[kHashBytes];
    // Unlike in hash(), a failed derivation is not thrown but counts as no match.
    if (!derive(password, *salt, log2N, r, p, out, sizeof out)) {
        return false;
    }
    return CRYPTO_memcmp(out, expected->data(), kHashBytes) == 0;
}

} // namespace pirrowick::server
