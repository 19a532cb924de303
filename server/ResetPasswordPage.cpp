/*
 * Lets a player set a new password through a mailed link. link() puts email and code into the
 * query, form() carries both on as hidden fields, and submit() checks the posted values, then the
 * code, before it stores the new hash. parseForm() yields maps of the shape that form() and
 * submit() take. Values are escaped for the place they land in: percent codes in the link,
 * entities in the HTML.
 */
#include "server/ResetPasswordPage.hpp"

#include "economy/StringUtils.hpp"
#include "platform/Log.hpp"
#include "server/BackendServices.hpp"

namespace pirrowick::server {
namespace {

// Counted in bytes, so a character outside ASCII uses up more than one. It bounds the input given
// to the hasher.
constexpr std::size_t kMaxPasswordBytes = 1024;

// Both kinds of quote are replaced as well, so the result fits inside attribute values, where
// form() puts the email and code. Each input character is handled once, so the "&" of a new entity
// is not escaped again.
std::string escapeHtml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Everything but letters, digits and "-_.~" becomes a percent code. This matters for "+" in an
// email address: it turns into %2B, while a bare "+" would be decoded as a space. Bytes are
// unsigned so that the shift yields an index from 0 to 15.
std::string escapeQuery(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One pass, so a decoded character is not decoded again: "a%2Bb+c" becomes "a+b c". A "%" without
// two hex digits after it is kept as it stands, so "100%" survives unchanged.
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The title is escaped here but the body is inserted as markup, so callers must escape any value
// they put into it.
std::string page(std::string_view title, std::string_view body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
           "</title></head><body style=\"font-family:sans-serif;max-width:28em;margin:3em auto\"><h1>" +
           escapeHtml(title) + "</h1>" + std::string(body) + "</body></html>";
}

// A missing field and an empty one look the same to the callers.
std::string valueOf(const std::map<std::string, std::string>& m, const char* key) {
    const auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
}

} // namespace

std::string ResetPasswordPage::link(std::string_view baseUrl, std::string_view email, std::string_view code) {
    return std::string(baseUrl) + "reset-password?email=" + escapeQuery(email) + "&code=" + escapeQuery(code);
}

// Splits first and decodes afterwards, so an encoded "&" or "=" inside a value does not break it
// up. "a=1&b&a=2" gives a = "1" and b = "".
std::map<std::string, std::string> ResetPasswordPage::parseForm(std::string_view body) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start <= body.size()) {
        // Without a further "&" the end is the body's size, so `start` moves past it and the loop
        // stops. An empty body makes one pass with an empty pair, which is skipped.
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (!pair.empty()) {
            // emplace() leaves an existing key alone, which is what makes the first of several
            // equal names win. Only the first "=" separates, so a value may contain more of them.
            out.emplace(unescape(pair.substr(0, eq)),
                        eq == std::string_view::npos ? "" : unescape(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

ResetPasswordPage::Page ResetPasswordPage::form(const std::map<std::string, std::string>& query) const {
    const std::string email = valueOf(query, "email");
    const std::string code = valueOf(query, "code");
    if (email.empty() || code.empty()) {
        return {400, page("Reset your password",
                          "<p>This link is incomplete. Request a new one from the game.</p>")};
    }
    return {200, page("Reset your password",
                      "<p>Choose a new password for " + escapeHtml(email) +
                          " (at least 10 characters).</p><form method=\"post\" action=\"reset-password\">"
                          "<input type=\"hidden\" name=\"email\" value=\"" +
                          escapeHtml(email) + "\"><input type=\"hidden\" name=\"code\" value=\"" +
                          escapeHtml(code) +
                          "\"><p><label>New password <input type=\"password\" name=\"password\"></label></p>"
                          "<p><label>Repeat it <input type=\"password\" name=\"repeat\"></label></p>"
                          "<p><button type=\"submit\">Set the password</button></p></form>")};
}

ResetPasswordPage::Page ResetPasswordPage::submit(const std::map<std::string, std::string>& fields) {
    const std::string email = valueOf(fields, "email");
    const std::string code = valueOf(fields, "code");
    const std::string password = valueOf(fields, "password");
    if (password != valueOf(fields, "repeat")) {
        return {400,
                page("Reset your password", "<p>The two passwords differ. Go back and type them again.</p>")};
    }
    // Like the comparison above, this runs before the costly hash and before any database access.
    if (!StringUtils::isValidPassword(password) || password.size() > kMaxPasswordBytes) {
        return {400, page("Reset your password", "<p>The password must have at least 10 characters.</p>")};
    }
    const std::string hash = m_services.hasher.hash(password); // slow: before the transaction
    Database::Transaction tx = m_services.db.begin();
    const auto account = m_services.accounts.byEmail(email);
    // The order matters: the account must exist before its id is read, and the code is checked
    // only for accounts that sign in by email. Unknown address, other provider and wrong code all
    // get the same answer.
    const bool correct = account && account->provider == "email" &&
                         m_services.codes.check(account->id, AccountCodes::Purpose::PasswordReset, code,
                                                m_services.clock.now()) == AccountCodes::Check::Correct;
    if (!correct) {
        tx.commit(); // a wrong try counts
        return {400, page("Reset your password",
                          "<p>This link is not valid any more. Request a new one from the game.</p>")};
    }
    // The new hash and the removal of the sessions share one transaction, so they take effect
    // together.
    m_services.accounts.setPasswordHash(account->id, hash);
    m_services.sessions.removeAllOf(account->id);
    tx.commit();
    engine::Log::debug("a password was reset");
    return {200, page("Password changed", "<p>Your new password is set. Sign in with it in the game.</p>")};
}

} // namespace pirrowick::server
