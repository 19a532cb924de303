#pragma once

#include <optional>
#include <string>

namespace pirrowick::server {

/// Who a verified provider token names: the provider account's id and what the provider tells of it.
struct ProviderIdentity {
    /// "google" or "facebook".
    std::string provider;
    /// The provider's stable id of the account (Google's "sub", the Facebook user id).
    std::string subject;
    /// The account's email address; a Facebook account may have none.
    std::optional<std::string> email;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
};

} // namespace pirrowick::server
