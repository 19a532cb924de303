/*
 * Produces compact JSON text by appending to one string, with a small state machine placing the
 * commas. Each value method first calls beforeValue, which checks that a value may stand there and
 * separates array elements; in objects the key method writes the comma instead. Two parallel
 * stacks, pushed and popped together, record for each open container whether it is still empty and
 * whether it is an object. Whole trees are written by recursion through the same public methods,
 * and take hands over the finished text once every container is closed.
 */
#include "platform/types/JsonWriter.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/types/JsonValue.hpp"
#include "platform/types/Utf8.hpp"

namespace pirrowick::engine {
namespace {

// Formats shortest round-trip digits the way .NET's "R" format does: plain notation for decimal
// exponents from -4 up to below `precision`, scientific ("1.5E+20", "1E-05") otherwise.
template <class F>
std::string formatShortest(F value, int precision) {
    // These cases come first because the digit handling below expects a finite number in
    // scientific notation.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // Negative zero compares equal to zero, so only the sign bit can tell the two apart.
    if (value == 0) {
        return std::signbit(value) ? "-0.0" : "0.0";
    }
    char buffer[64];
    // Without a precision argument, to_chars gives the fewest digits that read back to the same
    // value of type F. That is why float has its own instantiation: 0.1f gives 1e-01, while
    // widened to double it would show many more digits.
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, res.ptr);
    // sci is like "-1.2345e+20" or "5e-01"
    bool negative = false;
    size_t pos = 0;
    if (sci[0] == '-') {
        negative = true;
        pos = 1;
    }
    const size_t e = sci.find('e');
    std::string digits;
    for (size_t i = pos; i < e; ++i) {
        if (sci[i] != '.') {
            digits.push_back(sci[i]);
        }
    }
    // The text after the 'e' includes its sign, which stoi accepts, as in "+20" or "-05".
    const int exponent = std::stoi(sci.substr(e + 1));
    std::string out = negative ? "-" : "";
    // The upper bound is exclusive: with precision 15, 1e14 is written as 100000000000000.0 but
    // 1e15 as 1E+15.
    if (exponent > -5 && exponent < precision) {
        if (exponent >= 0) {
            const size_t intDigits = static_cast<size_t>(exponent) + 1;
            // 1500 has digits "15" and exponent 3, so two zeros fill the four integer places and
            // give 1500.0. 1234.5 has five digits for the same four places and is split into 1234
            // and 5.
            if (digits.size() <= intDigits) {
                out += digits + std::string(intDigits - digits.size(), '0') + ".0";
            } else {
                out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
            }
        } else {
            // 0.00012 has digits "12" and exponent -4, so three zeros go between the point and the
            // digits.
            out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += "." + digits.substr(1);
    }
    char exp[16];
    // The exponent has at least two digits, so 5 becomes E+05.
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    out += exp;
    return out;
}

void appendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 15]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
            }
            ++i;
            continue;
        }
        // One UTF-8 sequence; an invalid byte becomes U+FFFD.
        std::uint32_t cp = 0;
        const size_t length = Utf8::decode(text, i, cp);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid sequence starting right after the bad byte is
            // still read.
            ++i;
            continue;
        }
        if (cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(cp));
            out += buffer;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    out.push_back('"');
}

} // namespace

std::string JsonWriter::formatDouble(double value) { return formatShortest(value, 15); }
std::string JsonWriter::formatFloat(float value) { return formatShortest(value, 7); }

// Runs before anything is appended for a value, and for a container before its own state is
// pushed, because it judges the parent's state.
void JsonWriter::beforeValue() {
    if (m_first.empty()) {
        assert(m_out.empty() && "JsonWriter: only one top-level value");
        return;
    }
    if (m_isObject.back()) {
        assert(m_expectValueAfterKey && "JsonWriter: object member without key");
        m_expectValueAfterKey = false;
        // No comma here: the key method already wrote it before the name.
        return;
    }
    if (!m_first.back()) {
        m_out.push_back(',');
    }
    m_first.back() = false;
}

void JsonWriter::nullValue() {
    beforeValue();
    m_out += "null";
}

void JsonWriter::boolean(bool value) {
    beforeValue();
    m_out += value ? "true" : "false";
}

void JsonWriter::integer(std::int64_t value) {
    beforeValue();
    m_out += std::to_string(value);
}

void JsonWriter::unsignedInteger(std::uint64_t value) {
    beforeValue();
    m_out += std::to_string(value);
}

void JsonWriter::floating(double value) {
    beforeValue();
    const std::string text = formatDouble(value);
    // JSON has no literal for NaN or infinity, so these go out as quoted strings.
    if (std::isfinite(value)) {
        m_out += text;
    } else {
        appendEscaped(m_out, text);
    }
}

void JsonWriter::floatingSingle(float value) {
    beforeValue();
    const std::string text = formatFloat(value);
    if (std::isfinite(value)) {
        m_out += text;
    } else {
        appendEscaped(m_out, text);
    }
}

void JsonWriter::rawNumber(std::string_view text) {
    beforeValue();
    m_out.append(text);
}

void JsonWriter::string(std::string_view text) {
    beforeValue();
    appendEscaped(m_out, text);
}

void JsonWriter::beginObject() {
    beforeValue();
    m_out.push_back('{');
    m_first.push_back(true);
    m_isObject.push_back(true);
}

// Takes over the comma handling for objects and sets the flag that the next value clears; two keys
// in a row, or closing the object after a bare key, trip an assertion.
void JsonWriter::key(std::string_view name) {
    assert(!m_isObject.empty() && m_isObject.back() && !m_expectValueAfterKey && "JsonWriter: key outside object");
    if (!m_first.back()) {
        m_out.push_back(',');
    }
    m_first.back() = false;
    appendEscaped(m_out, name);
    m_out.push_back(':');
    m_expectValueAfterKey = true;
}

void JsonWriter::endObject() {
    assert(!m_isObject.empty() && m_isObject.back() && !m_expectValueAfterKey && "JsonWriter: unbalanced object");
    m_out.push_back('}');
    m_first.pop_back();
    m_isObject.pop_back();
}

void JsonWriter::beginArray() {
    beforeValue();
    m_out.push_back('[');
    m_first.push_back(true);
    m_isObject.push_back(false);
}

void JsonWriter::endArray() {
    assert(!m_isObject.empty() && !m_isObject.back() && "JsonWriter: unbalanced array");
    m_out.push_back(']');
    m_first.pop_back();
    m_isObject.pop_back();
}

void JsonWriter::value(const JsonValue& v) {
    switch (v.kind()) {
    case JsonValue::Kind::Null:
        nullValue();
        break;
    case JsonValue::Kind::Boolean:
        boolean(v.asBoolean());
        break;
    case JsonValue::Kind::Number:
        rawNumber(v.numberText());
        break;
    case JsonValue::Kind::String:
        string(v.asString());
        break;
    case JsonValue::Kind::Array:
        beginArray();
        // Commas need no care in this loop, since each nested call passes through beforeValue.
        for (const JsonValue& item : v.items()) {
            value(item);
        }
        endArray();
        break;
    case JsonValue::Kind::Object:
        beginObject();
        // Members go out in stored order, duplicates included.
        for (const JsonObjectEntry& e : v.members()) {
            key(e.key);
            value(e.value);
        }
        endObject();
        break;
    }
}

std::string JsonWriter::take() {
    assert(m_first.empty() && "JsonWriter: unclosed container");
    std::string out = std::move(m_out);
    // A moved-from string has an unspecified content, and beforeValue expects empty output at the
    // top level, so the clear is what lets the writer be used again.
    m_out.clear();
    return out;
}

} // namespace pirrowick::engine
