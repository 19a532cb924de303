#pragma once

#include "platform/types/DateTime.hpp"
#include "server/ProviderIdentity.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pirrowick::server {

/// The provider tokens that the desktop sign-in dialogs hand out in development, and that the
/// back-end accepts in its development mode instead of real Google ID tokens and Facebook access
/// tokens (which need the providers' own services):
///
///     token   = payload "." mac
///     payload = Base64url (no padding) of the UTF-8 JSON object
///               {"sub": "<account id>", "email": "<address>" or null, "given_name": ..., "family_name": ...,
///                "exp": <unix seconds, 0 for none>}
///     mac     = Base64url of HMAC-SHA256(key, "pirrowick-dev-token.v1|" + provider + "|" + payload)
///     key     = HMAC-SHA256(key: the cipher pass phrase of the secrets file,
///                           message: "pirrowick development provider tokens")
///
/// The MAC binds the token to its provider word, so a Google token is no Facebook token. Without the
/// secrets file nobody can make one. Tokens hold only characters that need no escaping in a query.
class DevelopmentProviderToken final {
public:
    static constexpr std::size_t kMaxTokenLength = 4096;

    /// The signing key derived from the shared pass phrase.
    static std::string keyFromPassPhrase(std::string_view passPhrase);

    explicit DevelopmentProviderToken(std::string key);

    /// A token for `identity` (its `provider` word is signed in). `expiresAtUnixSec` 0 never expires.
    std::string make(const ProviderIdentity& identity, std::int64_t expiresAtUnixSec = 0) const;
    /// The identity a token names, when its MAC is right for `provider`, it is well-formed, names a
    /// non-empty account id and has not expired at `now`; nothing otherwise.
    std::optional<ProviderIdentity> verify(std::string_view provider, std::string_view token,
                                           engine::DateTime now) const;

private:
    std::string mac(std::string_view provider, std::string_view payload) const;

    std::string m_key;
};

} // namespace pirrowick::server
