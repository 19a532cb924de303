#include "economy/EmailAddressParser.hpp"

#include <cstdint>

#include "platform/types/Utf8.hpp"

namespace pirrowick {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// One mailbox text under parse: a position over UTF-8 bytes and the grammar's pieces.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    std::size_t pos() const { return m_pos; }
    void reset(std::size_t pos) { m_pos = pos; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    std::string_view slice(std::size_t from, std::size_t to) const { return m_text.substr(from, to - from); }

    bool take(char c) {
        if (!atEnd() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Folding white space of one line: spaces and tabs. Line breaks are refused everywhere.
    bool skipWsp() {
        const std::size_t start = m_pos;
        while (!atEnd() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) {
            ++m_pos;
        }
        return m_pos != start;
    }

    // CFWS, or nothing: any run of white space and (nested) comments. False on a broken comment.
    bool skipCfws() {
        for (;;) {
            skipWsp();
            if (atEnd() || m_text[m_pos] != '(') {
                return true;
            }
            if (!skipComment()) {
                return false;
            }
        }
    }

    // atext: ASCII letters, digits and "!#$%&'*+-/=?^_`{|}~", or a letter beyond ASCII.
    bool takeAtext() {
        const std::size_t save = m_pos;
        const char32_t c = next();
        if (c == kInvalid) {
            m_pos = save;
            return false;
        }
        if (c >= 0x80) {
            if (isNonAsciiText(c)) {
                return true;
            }
        } else if (isAsciiAtext(static_cast<char>(c))) {
            return true;
        }
        m_pos = save;
        return false;
    }

    // dot-atom-text: 1*atext *("." 1*atext).
    bool takeDotAtomText() {
        if (!takeAtoms()) {
            return false;
        }
        for (;;) {
            const std::size_t save = m_pos;
            if (!take('.')) {
                return true;
            }
            if (!takeAtoms()) {
                m_pos = save;
                return false; // a trailing or doubled dot
            }
        }
    }

    // 1*atext
    bool takeAtoms() {
        bool any = false;
        while (takeAtext()) {
            any = true;
        }
        return any;
    }

    // DQUOTE *([FWS] qcontent) [FWS] DQUOTE, without the surrounding CFWS.
    bool takeQuotedString() {
        if (!take('"')) {
            return false;
        }
        for (;;) {
            skipWsp();
            if (atEnd()) {
                return false;
            }
            const char ch = m_text[m_pos];
            if (ch == '"') {
                ++m_pos;
                return true;
            }
            if (ch == '\\') {
                ++m_pos;
                if (!takeQuotedPairChar()) {
                    return false;
                }
                continue;
            }
            const std::size_t save = m_pos;
            const char32_t c = next();
            if (c == kInvalid || !(c >= 0x80 ? isNonAsciiText(c) : isQtext(static_cast<char>(c)))) {
                m_pos = save;
                return false;
            }
        }
    }

    // "[" *([FWS] dtext) [FWS] "]", without the surrounding CFWS.
    bool takeDomainLiteral() {
        if (!take('[')) {
            return false;
        }
        for (;;) {
            skipWsp();
            if (atEnd()) {
                return false;
            }
            if (take(']')) {
                return true;
            }
            const std::size_t save = m_pos;
            const char32_t c = next();
            if (c == kInvalid || !(c >= 0x80 ? isNonAsciiText(c) : isDtext(static_cast<char>(c)))) {
                m_pos = save;
                return false;
            }
        }
    }

private:
    static bool isAsciiAtext(char c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return true;
        }
        constexpr std::string_view kSpecials = "!#$%&'*+-/=?^_`{|}~";
        return kSpecials.find(c) != std::string_view::npos;
    }
    static bool isQtext(char c) { return c == 33 || (c >= 35 && c <= 91) || (c >= 93 && c <= 126); }
    static bool isDtext(char c) { return (c >= 33 && c <= 90) || (c >= 94 && c <= 126); }
    static bool isCtext(char c) { return (c >= 33 && c <= 39) || (c >= 42 && c <= 91) || (c >= 93 && c <= 126); }
    // Letters beyond ASCII are text; the C1 control characters are not.
    static bool isNonAsciiText(char32_t c) { return c >= 0xA0; }

    // The character after a backslash: a visible character, a space or a tab.
    bool takeQuotedPairChar() {
        if (atEnd()) {
            return false;
        }
        const char ch = m_text[m_pos];
        if (ch == ' ' || ch == '\t' || (ch >= 33 && ch <= 126)) {
            ++m_pos;
            return true;
        }
        const char32_t c = next();
        return c != kInvalid && c >= 0x80 && isNonAsciiText(c);
    }

    // A comment with its nested comments, iteratively so that deep nesting cannot exhaust the stack.
    bool skipComment() {
        int depth = 0;
        do {
            if (atEnd()) {
                return false;
            }
            const char ch = m_text[m_pos];
            if (ch == '(') {
                ++depth;
                ++m_pos;
            } else if (ch == ')') {
                --depth;
                ++m_pos;
            } else if (ch == ' ' || ch == '\t') {
                ++m_pos;
            } else if (ch == '\\') {
                ++m_pos;
                if (!takeQuotedPairChar()) {
                    return false;
                }
            } else {
                const char32_t c = next();
                if (c == kInvalid || !(c >= 0x80 ? isNonAsciiText(c) : isCtext(static_cast<char>(c)))) {
                    return false;
                }
            }
        } while (depth > 0);
        return true;
    }

    // Decodes one UTF-8 character and moves past it; kInvalid when malformed.
    char32_t next() {
        if (atEnd()) {
            return kInvalid;
        }
        std::uint32_t c = 0;
        const std::size_t n = engine::Utf8::decode(m_text, m_pos, c);
        if (n == 0) {
            return kInvalid;
        }
        m_pos += n;
        return c;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// local-part "@" domain, each with the CFWS the grammar allows around it. Gives the address text.
std::optional<std::string> parseAddrSpec(Cursor& in) {
    if (!in.skipCfws()) {
        return std::nullopt;
    }
    const std::size_t localStart = in.pos();
    if (!in.takeDotAtomText() && !in.takeQuotedString()) {
        return std::nullopt;
    }
    const std::size_t localEnd = in.pos();
    if (!in.skipCfws() || !in.take('@') || !in.skipCfws()) {
        return std::nullopt;
    }
    const std::size_t domainStart = in.pos();
    if (!in.takeDotAtomText() && !in.takeDomainLiteral()) {
        return std::nullopt;
    }
    const std::size_t domainEnd = in.pos();
    if (!in.skipCfws()) {
        return std::nullopt;
    }
    std::string address(in.slice(localStart, localEnd));
    address += '@';
    address += in.slice(domainStart, domainEnd);
    return address;
}

// word: an atom or a quoted string, each with its CFWS.
bool parseWord(Cursor& in) {
    const std::size_t save = in.pos();
    if (in.skipCfws() && (in.takeAtoms() || in.takeQuotedString()) && in.skipCfws()) {
        return true;
    }
    in.reset(save);
    return false;
}

// phrase (with the dots that real display names carry): word *(word / "." / CFWS).
bool parseDisplayName(Cursor& in) {
    if (!parseWord(in)) {
        return false;
    }
    for (;;) {
        if (parseWord(in)) {
            continue;
        }
        if (in.take('.')) {
            continue;
        }
        return true;
    }
}

std::string_view trimWsp(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace

std::optional<ParsedMailbox> EmailAddressParser::parseMailbox(std::string_view text) {
    Cursor in(text);

    // addr-spec alone
    if (auto address = parseAddrSpec(in); address && in.atEnd()) {
        return ParsedMailbox{std::move(*address), {}};
    }

    // name-addr: [display-name] [CFWS] "<" addr-spec ">" [CFWS]
    in.reset(0);
    const std::size_t nameStart = in.pos();
    const bool hasName = parseDisplayName(in);
    const std::size_t nameEnd = in.pos();
    if (!in.skipCfws() || !in.take('<')) {
        return std::nullopt;
    }
    auto address = parseAddrSpec(in);
    if (!address || !in.take('>') || !in.skipCfws() || !in.atEnd()) {
        return std::nullopt;
    }
    ParsedMailbox result{std::move(*address), {}};
    if (hasName) {
        result.displayName = std::string(trimWsp(in.slice(nameStart, nameEnd)));
    }
    return result;
}

} // namespace pirrowick
