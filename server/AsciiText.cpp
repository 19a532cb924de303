/*
 * Folds A to Z byte by byte, without a locale, so the bytes of UTF-8 letters such as É stay as
 * they are.
 */
#include "server/AsciiText.hpp"

namespace pirrowick::server {
namespace {

char lowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string AsciiText::lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = lowerChar(c);
    }
    return out;
}

bool AsciiText::equalsIgnoreCase(std::string_view a, std::string_view b) {
    // Folding keeps the length, so texts of different sizes cannot match.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerChar(a[i]) != lowerChar(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace pirrowick::server
