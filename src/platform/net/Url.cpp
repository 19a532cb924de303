/*
 * Builds and trims request addresses as plain text, without parsing or validating them.
 */
#include "platform/net/Url.hpp"

namespace pirrowick::engine {

std::string Url::escapeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // Without the cast, a byte such as 0xC3 could be negative and shift to a negative index;
        // as 195 it gives 12 and 3, so %C3.
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string_view Url::withoutQuery(std::string_view url) {
    // The result is a view into the caller's characters and must not outlive them.
    const auto cut = url.find_first_of("?#");
    return cut == std::string_view::npos ? url : url.substr(0, cut);
}

} // namespace pirrowick::engine
