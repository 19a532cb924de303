/*
 * Parses JSON text into a tree of values, then searches that tree or writes it back out. Parsing
 * hands the text to nlohmann's SAX parser, which reports each token to a builder; the builder
 * keeps the open containers on a stack and moves each finished one into its parent. A handler that
 * returns false stops the parse, and the reason it left behind becomes the thrown exception.
 * Output goes through JsonWriter.
 */
#include "platform/types/JsonValue.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/types/JsonError.hpp"
#include "platform/types/JsonWriter.hpp"

namespace pirrowick::engine {
namespace {

// Builds a JsonValue tree from nlohmann's SAX events, keeping number texts and member order.
class TreeBuilder {
public:
    using json = nlohmann::json;

    JsonValue result;
    std::string error;

    bool null() { return put(JsonValue()); }
    bool boolean(bool v) { return put(JsonValue::boolean(v)); }
    bool number_integer(json::number_integer_t v) { return put(JsonValue::number(std::to_string(v))); }
    bool number_unsigned(json::number_unsigned_t v) { return put(JsonValue::number(std::to_string(v))); }
    // The parsed double is dropped in favour of the source text, so 1.10 does not become 1.1.
    // Integers too large for 64 bits also arrive here, because nlohmann falls back to floating
    // point for them.
    bool number_float(json::number_float_t, const json::string_t& text) { return put(JsonValue::number(text)); }
    bool string(json::string_t& v) { return put(JsonValue::string(std::move(v))); }
    bool binary(json::binary_t&) {
        error = "binary values are not JSON";
        return false;
    }
    bool start_object(std::size_t) { return open(JsonValue::object()); }
    bool key(json::string_t& k) {
        m_pendingKey = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(JsonValue::array()); }
    bool end_array() { return close(); }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        // nlohmann's message ends with the text it last read; that is input, and input may be secret.
        std::string what = ex.what();
        // The part before the first ": " holds nlohmann's exception id with line and column, which
        // the byte position replaces. A message without that separator leaves the reason empty.
        const auto cut = what.find(": ");
        std::string reason = cut != std::string::npos ? what.substr(cut) : std::string();
        const auto lastRead = reason.find("; last read");
        if (lastRead != std::string::npos) {
            reason.erase(lastRead);
        }
        error = "invalid JSON at byte " + std::to_string(position) + reason;
        return false;
    }

private:
    // Containers still open, outermost first; only arrays and objects are pushed, so a top that is
    // not an array is an object.
    std::vector<JsonValue> m_stack;
    std::string m_pendingKey;

    // Attaches a scalar to the innermost open container; with none open, the scalar is the whole
    // document.
    bool put(JsonValue v) {
        if (m_stack.empty()) {
            result = std::move(v);
            return true;
        }
        JsonValue& top = m_stack.back();
        if (top.isArray()) {
            top.items().push_back(std::move(v));
        } else {
            top.members().push_back(JsonObjectEntry{std::move(m_pendingKey), std::move(v)});
            m_pendingKey.clear();
        }
        return true;
    }
    bool open(JsonValue v) {
        // With 256 containers open the next one is refused, which also bounds the recursion when a
        // parsed tree is written.
        if (static_cast<int>(m_stack.size()) >= JsonValue::kMaxDepth) {
            error = "JSON nested deeper than " + std::to_string(JsonValue::kMaxDepth) + " levels";
            return false;
        }
        // Remember the key under which the container goes, as a placeholder entry.
        if (!m_stack.empty() && m_stack.back().isObject()) {
            // The key must be stored before the child's own keys arrive, since they overwrite the
            // pending key.
            m_stack.back().members().push_back(JsonObjectEntry{std::move(m_pendingKey), JsonValue()});
            m_pendingKey.clear();
        }
        m_stack.push_back(std::move(v));
        return true;
    }
    // For an object parent, the last member is still the placeholder made by open, because
    // everything read in between went into the child. An array parent has no placeholder and gets
    // its new element here.
    bool close() {
        JsonValue done = std::move(m_stack.back());
        m_stack.pop_back();
        if (m_stack.empty()) {
            result = std::move(done);
        } else if (m_stack.back().isArray()) {
            m_stack.back().items().push_back(std::move(done));
        } else {
            m_stack.back().members().back().value = std::move(done);
        }
        return true;
    }
};

// Independent of the locale; bytes outside A to Z, including those of UTF-8 sequences, pass
// through unchanged.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool jsonKeyEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

JsonValue JsonValue::boolean(bool value) {
    JsonValue v;
    v.m_kind = Kind::Boolean;
    v.m_boolean = value;
    return v;
}

JsonValue JsonValue::number(std::string text) {
    JsonValue v;
    v.m_kind = Kind::Number;
    v.m_text = std::move(text);
    return v;
}

JsonValue JsonValue::string(std::string value) {
    JsonValue v;
    v.m_kind = Kind::String;
    v.m_text = std::move(value);
    return v;
}

JsonValue JsonValue::array() { return array(std::vector<JsonValue>()); }

JsonValue JsonValue::object() { return object(std::vector<JsonObjectEntry>()); }

JsonValue JsonValue::array(std::vector<JsonValue> items) {
    JsonValue v;
    v.m_kind = Kind::Array;
    v.m_items = std::move(items);
    return v;
}

JsonValue JsonValue::object(std::vector<JsonObjectEntry> members) {
    JsonValue v;
    v.m_kind = Kind::Object;
    v.m_members = std::move(members);
    return v;
}

JsonValue JsonValue::parse(std::string_view text) {
    TreeBuilder builder;
    // The final true selects strict mode, which rejects anything but whitespace after the value.
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                              true);
    if (!ok) {
        throw JsonError(builder.error.empty() ? std::string("invalid JSON") : builder.error);
    }
    // The result is a member, not a local, so without the move the whole tree would be copied.
    return std::move(builder.result);
}

const JsonValue* JsonValue::find(std::string_view key) const {
    if (m_kind != Kind::Object) {
        return nullptr;
    }
    // Two passes let an exact match win over an earlier key that differs in case: with "ID" then
    // "id", looking up "id" gives the second and "Id" the first. Among equal duplicates the first
    // wins.
    for (const JsonObjectEntry& e : m_members) {
        if (e.key == key) {
            return &e.value;
        }
    }
    for (const JsonObjectEntry& e : m_members) {
        if (jsonKeyEquals(e.key, key)) {
            return &e.value;
        }
    }
    return nullptr;
}

std::string JsonValue::dump() const {
    JsonWriter w;
    w.value(*this);
    return w.take();
}

const char* JsonValue::kindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return "boolean";
    case Kind::Number:
        return "number";
    case Kind::String:
        return "string";
    case Kind::Array:
        return "array";
    case Kind::Object:
        return "object";
    }
    return "value";
}

} // namespace pirrowick::engine
