/*
 * Makes and checks signed development tokens that stand in for a provider's sign-in. Making one
 * serialises the identity to JSON, encodes it as Base64url and appends a MAC over the provider
 * word and the encoded text. Checking goes in the opposite order: size and shape, then the MAC,
 * and only then decoding, parsing and the checks on subject and expiry. Both sides must hold the
 * same key, which keyFromPassPhrase derives from a pass phrase.
 */
#include "server/DevelopmentProviderToken.hpp"

#include "platform/types/Json.hpp"
#include "server/Base64Url.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <stdexcept>
#include <tuple>

namespace pirrowick::server {
namespace {

// Part of the key derivation: a changed label gives another key, and tokens signed before no
// longer verify.
constexpr std::string_view kKeyLabel = "pirrowick development provider tokens";
constexpr std::string_view kMacPrefix = "pirrowick-dev-token.v1|";
constexpr std::size_t kMaxSubjectLength = 256;
// 1970-01-01 in DateTime ticks (100 ns since year 1).
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The JSON inside a token. The order of the fields matters, since make fills them by position.
struct Payload {
    std::string sub;
    std::optional<std::string> email;
    std::optional<std::string> given_name;
    std::optional<std::string> family_name;
    std::int64_t exp = 0;

    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        return std::tuple{JsonMember{"sub", &Payload::sub}, JsonMember{"email", &Payload::email},
                          JsonMember{"given_name", &Payload::given_name},
                          JsonMember{"family_name", &Payload::family_name}, JsonMember{"exp", &Payload::exp}};
    }
};

// Gives the raw 32 bytes, not text. They may contain zeros, so the result is built with its
// length.
std::string hmacSha256(std::string_view key, std::string_view message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), out,
             &length) == nullptr) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return std::string(reinterpret_cast<const char*>(out), length);
}

} // namespace

std::string DevelopmentProviderToken::keyFromPassPhrase(std::string_view passPhrase) {
    return hmacSha256(passPhrase, kKeyLabel);
}

DevelopmentProviderToken::DevelopmentProviderToken(std::string key) : m_key(std::move(key)) {
    if (m_key.empty()) {
        throw std::invalid_argument("the development token key is empty");
    }
}

// Signs the encoded payload, so verify can check the text as received without decoding it.
// Base64url has no "|", so the last bar in the message always marks where a payload from make
// starts.
std::string DevelopmentProviderToken::mac(std::string_view provider, std::string_view payload) const {
    std::string message(kMacPrefix);
    message += provider;
    message += '|';
    message += payload;
    return Base64Url::encode(hmacSha256(m_key, message));
}

std::string DevelopmentProviderToken::make(const ProviderIdentity& identity,
                                           std::int64_t expiresAtUnixSec) const {
    Payload p{identity.subject, identity.email, identity.firstName, identity.lastName, expiresAtUnixSec};
    const std::string payload = Base64Url::encode(engine::Json::serialize(p));
    return payload + "." + mac(identity.provider, payload);
}

std::optional<ProviderIdentity> DevelopmentProviderToken::verify(std::string_view provider,
                                                                 std::string_view token,
                                                                 engine::DateTime now) const {
    if (token.size() > kMaxTokenLength) {
        return std::nullopt;
    }
    // Exactly one dot is accepted. The Base64url alphabet has none, so a token from make splits in
    // one way.
    const std::size_t dot = token.find('.');
    if (dot == std::string_view::npos || token.find('.', dot + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view payloadText = token.substr(0, dot);
    const std::string expected = mac(provider, payloadText);
    const std::string_view given = token.substr(dot + 1);
    // The lengths must be compared first, because CRYPTO_memcmp reads expected.size() bytes from
    // both sides. Its running time does not depend on where the bytes differ.
    if (given.size() != expected.size() ||
        CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0) {
        return std::nullopt;
    }
    const auto bytes = Base64Url::decode(payloadText);
    if (!bytes) {
        return std::nullopt;
    }
    Payload p;
    try {
        p = engine::Json::deserialize<Payload>(std::string(bytes->begin(), bytes->end()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A right MAC does not prove a usable subject, as make signs whatever identity it is given.
    // The limit counts bytes.
    if (p.sub.empty() || p.sub.size() > kMaxSubjectLength) {
        return std::nullopt;
    }
    // Whole seconds are compared, and the token ends at the second it names: with exp 2, a time of
    // 1.9 s counts as 1 and passes, while 2.0 s is refused. An exp of 0 skips the test.
    if (p.exp != 0 && (now.ticks() - kUnixEpochTicks) / kTicksPerSecond >= p.exp) {
        return std::nullopt;
    }
    // An empty address is treated as none, so callers have one case to handle.
    if (p.email && p.email->empty()) {
        p.email.reset();
    }
    return ProviderIdentity{std::string(provider), p.sub, p.email, p.given_name, p.family_name};
}

} // namespace pirrowick::server
