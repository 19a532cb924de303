#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pirrowick::engine {

class JsonValue;

/// Writes compact JSON text the way the back-end's serializer does: no whitespace, strings escaped
/// only where JSON needs it (quote, backslash, control characters as "\n"-style or "\u00xx", and
/// U+0085, U+2028, U+2029), other characters as UTF-8; doubles in their shortest round-trip form
/// with at least one decimal ("1.0", "0.4", "1E+20"); NaN and infinities as the strings "NaN",
/// "Infinity", "-Infinity".
///
/// Calls must form one JSON value: inside an object, `key` comes before each member's value.
/// Misuse is a programmer error and asserts.
class JsonWriter final {
public:
    void nullValue();
    void boolean(bool value);
    void integer(std::int64_t value);
    void unsignedInteger(std::uint64_t value);
    void floating(double value);
    /// A single-precision value, in its own shortest round-trip form.
    void floatingSingle(float value);
    /// A number text written as it is; it must be valid JSON number syntax.
    void rawNumber(std::string_view text);
    /// A text (UTF-8; invalid sequences are written as U+FFFD).
    void string(std::string_view text);
    void beginObject();
    void key(std::string_view name);
    void endObject();
    void beginArray();
    void endArray();
    /// A whole parsed value, numbers with their original text.
    void value(const JsonValue& v);

    /// The text written so far; the writer is empty afterwards.
    std::string take();

    /// The double as the back-end writes it, without quotes for finite values.
    static std::string formatDouble(double value);
    static std::string formatFloat(float value);

private:
    void beforeValue();

    std::string m_out;
    // One entry per open container: true while no element has been written yet.
    std::vector<bool> m_first;
    std::vector<bool> m_isObject;
    bool m_expectValueAfterKey = false;
};

} // namespace pirrowick::engine
