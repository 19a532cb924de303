/*
 * Reads parsed JSON values into C++ scalars, texts, dates and byte arrays, and builds the error
 * messages for values that do not fit. A reader looks at the JSON kind, passes the text to a
 * number parser here or to the target type's own parser, and raises JsonError with the path when
 * that fails. The number parsers report failure as false, which leaves the wording of the error to
 * the reader.
 */
#include "platform/types/JsonCodec.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/types/Base64.hpp"

namespace pirrowick::engine {
namespace {

// Looks only for a point or an exponent; "abc" passes too and is refused later by from_chars.
bool isPlainInteger(std::string_view text) {
    return text.find_first_of(".eE") == std::string_view::npos;
}

// An integer written with a fraction or exponent ("2.0", "1e3"): its exact value if it is whole.
std::optional<Decimal> wholeDecimal(std::string_view text) {
    const auto d = Decimal::tryParse(text);
    // Comparison ignores the scale, so 2.0 equals its truncation 2 and passes, while 2.5 differs
    // from 2 and is refused.
    if (!d || !(*d == d->truncate())) {
        return std::nullopt;
    }
    return d;
}

// Numbers are quoted, cut to 40 characters; for a string only its kind is named, so its content
// stays out of the message.
std::string describe(const JsonValue& v) {
    switch (v.kind()) {
    case JsonValue::Kind::Number:
        return "number " + v.numberText().substr(0, 40);
    case JsonValue::Kind::String:
        return "string";
    default:
        return JsonValue::kindName(v.kind());
    }
}

} // namespace

// Walks from the innermost step out to the root, putting each piece in front of the text so far.
// The root has neither index nor member and adds nothing.
std::string JsonPath::toString() const {
    std::string out;
    for (const JsonPath* p = this; p != nullptr; p = p->parent) {
        std::string piece;
        if (p->index >= 0) {
            piece = "[" + std::to_string(p->index) + "]";
        } else if (!p->member.empty()) {
            // The dot is left out directly below the root: root, "gameData", "Items", index 3
            // gives "gameData.Items[3]".
            piece = (p->parent != nullptr && p->parent->parent != nullptr ? "." : "") + std::string(p->member);
        }
        out.insert(0, piece);
    }
    return out.empty() ? "(top level)" : out;
}

void jsonTypeMismatch(const JsonPath& path, std::string_view expected, const JsonValue& got) {
    throw JsonError("JSON value at " + path.toString() + ": expected " + std::string(expected) + ", got " +
                    describe(got));
}

void jsonInvalid(const JsonPath& path, std::string_view reason) {
    throw JsonError("JSON value at " + path.toString() + ": " + std::string(reason));
}

namespace json_detail {

bool parseSigned(std::string_view text, std::int64_t& out) {
    if (text.empty()) {
        return false;
    }
    if (isPlainInteger(text)) {
        std::string_view digits = text;
        // from_chars does not accept a leading plus sign, so it is removed first.
        if (digits.front() == '+') {
            digits.remove_prefix(1);
        }
        const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        // For "12abc" from_chars stores 12 and stops at the "a"; the pointer check is what refuses
        // it. So out may have changed even when the result is false.
        return res.ec == std::errc() && res.ptr == digits.data() + digits.size();
    }
    const auto d = wholeDecimal(text);
    if (!d) {
        return false;
    }
    // A whole number can still be too large: 1e19 exceeds the signed 64-bit range, and the
    // exception becomes false.
    try {
        out = d->toInt64();
        return true;
    } catch (const std::overflow_error&) {
        return false;
    }
}

bool parseUnsigned(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.front() == '-') {
        // "-0" is zero; anything else below zero does not fit.
        std::int64_t s = 0;
        // parseSigned also takes fraction forms, so "-0.0" is accepted as zero, while "-1" is
        // refused.
        if (!text.empty() && parseSigned(text, s) && s == 0) {
            out = 0;
            return true;
        }
        return false;
    }
    if (isPlainInteger(text)) {
        std::string_view digits = text;
        if (digits.front() == '+') {
            digits.remove_prefix(1);
        }
        const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return res.ec == std::errc() && res.ptr == digits.data() + digits.size();
    }
    const auto d = wholeDecimal(text);
    if (!d) {
        return false;
    }
    // Goes through digits because toInt64 covers only the signed range: 1.8e19 becomes
    // "18000000000000000000", which fits 64 unsigned bits. Truncating first gives scale 0, so the
    // text has no decimal point to stop from_chars.
    const std::string whole = d->truncate().toString();
    const auto res = std::from_chars(whole.data(), whole.data() + whole.size(), out);
    return res.ec == std::errc() && res.ptr == whole.data() + whole.size();
}

// False means the text as a whole is not a number. A number beyond the range of a double still
// succeeds.
bool parseDouble(std::string_view text, double& out) {
    if (text == "NaN") {
        out = std::nan("");
        return true;
    }
    if (text == "Infinity") {
        out = HUGE_VAL;
        return true;
    }
    if (text == "-Infinity") {
        out = -HUGE_VAL;
        return true;
    }
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return false;
    }
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    // Checked before the range error, so "1e999x" is refused instead of being read as an infinity.
    if (res.ptr != digits.data() + digits.size()) {
        return false;
    }
    if (res.ec == std::errc::result_out_of_range) {
        // Too large overflows to an infinity, too small underflows to zero, as the back-end reads it.
        const bool negative = digits.front() == '-';
        const auto e = digits.find_first_of("eE");
        // The sign after the "e" picks the outcome: "-1e999" gives minus infinity and "1e-999"
        // gives zero. The full match above ensures that something follows the "e", so front() has
        // a character to read.
        const bool tiny = e != std::string_view::npos && digits.substr(e + 1).front() == '-';
        out = tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
        return true;
    }
    return res.ec == std::errc();
}

} // namespace json_detail

// Tries a JSON boolean, then the words in any letter case, then a whole number. The string "1" and
// null are both refused.
void JsonCodec<bool>::read(const JsonValue& v, bool& out, const JsonPath& path) {
    if (v.isBoolean()) {
        out = v.asBoolean();
        return;
    }
    if (v.isString()) {
        if (jsonKeyEquals(v.asString(), "true")) {
            out = true;
            return;
        }
        if (jsonKeyEquals(v.asString(), "false")) {
            out = false;
            return;
        }
    }
    if (v.isNumber()) {
        std::int64_t x = 0;
        if (json_detail::parseSigned(v.numberText(), x)) {
            // Any whole number but zero is true: 2.0 gives true, while 2.5 is not whole and falls
            // through to the error.
            out = x != 0;
            return;
        }
    }
    jsonTypeMismatch(path, "a boolean", v);
}

void JsonCodec<double>::read(const JsonValue& v, double& out, const JsonPath& path) {
    // jsonTypeMismatch throws and does not return, so below this check the value is either a
    // number or a string.
    if (!v.isNumber() && !v.isString()) {
        jsonTypeMismatch(path, "a number", v);
    }
    const std::string& text = v.isNumber() ? v.numberText() : v.asString();
    if (!json_detail::parseDouble(text, out)) {
        jsonInvalid(path, "not a number: " + text.substr(0, 40));
    }
}

void JsonCodec<float>::read(const JsonValue& v, float& out, const JsonPath& path) {
    double d = 0;
    JsonCodec<double>::read(v, d, path);
    // Reached only when the double reader succeeded, so out keeps its old value on an error.
    out = static_cast<float>(d);
}

void JsonCodec<std::string>::read(const JsonValue& v, std::string& out, const JsonPath& path) {
    switch (v.kind()) {
    case JsonValue::Kind::String:
        out = v.asString();
        return;
    case JsonValue::Kind::Null:
        out.clear();
        return;
    case JsonValue::Kind::Number:
        // Takes the number's text as it is, without a conversion that could change its digits.
        out = v.numberText();
        return;
    case JsonValue::Kind::Boolean:
        // Capitalised words; the boolean reader ignores letter case, so it can read them back.
        out = v.asBoolean() ? "True" : "False";
        return;
    default:
        jsonTypeMismatch(path, "a text", v);
    }
}

void JsonCodec<Decimal>::read(const JsonValue& v, Decimal& out, const JsonPath& path) {
    if (!v.isNumber() && !v.isString()) {
        jsonTypeMismatch(path, "a decimal number", v);
    }
    const std::string& text = v.isNumber() ? v.numberText() : v.asString();
    // Turns the parser's standard exceptions into JsonError with the path, so that callers handle
    // one error type. out is assigned only after parsing succeeded.
    try {
        out = Decimal::parse(text);
    } catch (const std::overflow_error&) {
        jsonInvalid(path, "decimal out of range: " + text.substr(0, 40));
    } catch (const std::invalid_argument&) {
        jsonInvalid(path, "not a decimal number: " + text.substr(0, 40));
    }
}

void JsonCodec<Guid>::read(const JsonValue& v, Guid& out, const JsonPath& path) {
    // Null is refused here; an optional member handles null before this reader is called.
    if (!v.isString()) {
        jsonTypeMismatch(path, "a GUID text", v);
    }
    const auto g = Guid::tryParse(v.asString());
    if (!g) {
        jsonInvalid(path, "not a GUID: " + v.asString().substr(0, 40));
    }
    out = *g;
}

void JsonCodec<DateTime>::write(JsonWriter& w, const DateTime& v) {
    // The earliest date is singled out first because its text carries no zone.
    if (v == DateTime::minValue()) {
        w.string("0001-01-01T00:00:00");
    } else {
        w.string(v.toIso8601());
    }
}

void JsonCodec<DateTime>::read(const JsonValue& v, DateTime& out, const JsonPath& path) {
    if (!v.isString()) {
        jsonTypeMismatch(path, "an ISO 8601 date-time text", v);
    }
    const auto d = DateTime::tryParseIso8601(v.asString());
    if (!d) {
        jsonInvalid(path, "not an ISO 8601 date-time: " + v.asString().substr(0, 40));
    }
    out = *d;
}

void JsonCodec<std::vector<std::uint8_t>>::write(JsonWriter& w, const std::vector<std::uint8_t>& v) {
    w.string(Base64::encode(v));
}

// Each form is decoded into a local value first, so a bad text or item leaves out unchanged.
void JsonCodec<std::vector<std::uint8_t>>::read(const JsonValue& v, std::vector<std::uint8_t>& out,
                                                const JsonPath& path) {
    if (v.isNull()) {
        out.clear();
        return;
    }
    if (v.isString()) {
        auto bytes = Base64::decode(v.asString());
        if (!bytes) {
            jsonInvalid(path, "not Base64 text");
        }
        out = std::move(*bytes);
        return;
    }
    if (v.isArray()) {
        std::vector<std::uint8_t> bytes;
        long index = 0;
        for (const JsonValue& item : v.items()) {
            std::uint8_t b = 0;
            // The element reader enforces 0 to 255, so 256 raises an error whose path ends in the
            // item's index, such as "[2]" for the third. The temporary path points to its parent
            // and lives until this call ends, long enough to build that message.
            JsonCodec<std::uint8_t>::read(item, b, path.item(index++));
            bytes.push_back(b);
        }
        out = std::move(bytes);
        return;
    }
    // Reached for numbers, booleans and objects.
    jsonTypeMismatch(path, "Base64 text", v);
}

} // namespace pirrowick::engine
