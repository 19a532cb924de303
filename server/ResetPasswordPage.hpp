#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pirrowick::server {

struct BackendServices;

/// The web page behind a password reset link ("reset-password?email=...&code=..."): a form for the
/// new password, posted back to the same address as an HTML form. The link's code is the one the
/// account's last reset request made (`AccountCodes`); a correct code sets the new password (same
/// rule as sign-up: 10 characters or more) and ends every session of the account.
class ResetPasswordPage final {
public:
    struct Page {
        int status = 200;
        std::string html;
    };

    explicit ResetPasswordPage(BackendServices& services) : m_services(services) {}

    /// The link for an account's reset code; `baseUrl` ends in "/".
    static std::string link(std::string_view baseUrl, std::string_view email, std::string_view code);

    /// The form, for the link's query values.
    Page form(const std::map<std::string, std::string>& query) const;
    /// Handles the posted form (fields "email", "code", "password", "repeat").
    Page submit(const std::map<std::string, std::string>& fields);

    /// Decodes an "application/x-www-form-urlencoded" text; later duplicates are ignored.
    static std::map<std::string, std::string> parseForm(std::string_view body);

private:
    BackendServices& m_services;
};

} // namespace pirrowick::server
