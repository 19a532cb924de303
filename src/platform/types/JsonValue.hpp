#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pirrowick::engine {

struct JsonObjectEntry;

/// A parsed JSON value that keeps every number exactly as written ("1.10" stays "1.10") and every
/// object's members in their order, duplicates included. Object keys are looked up with `find`:
/// an exact match first, otherwise the first key equal regardless of ASCII letter case.
class JsonValue final {
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    /// JSON null.
    JsonValue() = default;
    static JsonValue boolean(bool value);
    /// `text` must be a JSON number text; it is kept as given.
    static JsonValue number(std::string text);
    static JsonValue string(std::string value);
    // Overloads rather than default arguments: a default argument would need the element types
    // complete here, and `JsonObjectEntry` is only declared so far (clang refuses that).
    static JsonValue array();
    static JsonValue array(std::vector<JsonValue> items);
    static JsonValue object();
    static JsonValue object(std::vector<JsonObjectEntry> members);

    /// Parses one JSON text (RFC 8259; UTF-8; nothing but whitespace after the value; nesting at
    /// most `kMaxDepth` deep). Throws `JsonError` with the position and reason otherwise.
    static JsonValue parse(std::string_view text);
    static constexpr int kMaxDepth = 256;

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isBoolean() const { return m_kind == Kind::Boolean; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isString() const { return m_kind == Kind::String; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }

    bool asBoolean() const { return m_boolean; }
    /// The number's text as written, for a number.
    const std::string& numberText() const { return m_text; }
    /// The string's value (UTF-8), for a string.
    const std::string& asString() const { return m_text; }
    const std::vector<JsonValue>& items() const { return m_items; }
    std::vector<JsonValue>& items() { return m_items; }
    const std::vector<JsonObjectEntry>& members() const { return m_members; }
    std::vector<JsonObjectEntry>& members() { return m_members; }

    /// The value of the member named `key` in an object (exact match first, then regardless of ASCII
    /// letter case), or null when there is none or this is not an object.
    const JsonValue* find(std::string_view key) const;

    /// The compact JSON text of this value.
    std::string dump() const;

    /// A short description for messages: "number", "string", "object", ...
    static const char* kindName(Kind kind);

private:
    Kind m_kind = Kind::Null;
    bool m_boolean = false;
    std::string m_text;
    std::vector<JsonValue> m_items;
    std::vector<JsonObjectEntry> m_members;
};

struct JsonObjectEntry {
    std::string key;
    JsonValue value;
};

/// True when the two texts are equal regardless of ASCII letter case.
bool jsonKeyEquals(std::string_view a, std::string_view b);

} // namespace pirrowick::engine
