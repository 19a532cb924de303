#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/types/DateTime.hpp"
#include "platform/types/Decimal.hpp"
#include "platform/types/Guid.hpp"
#include "platform/types/JsonError.hpp"
#include "platform/types/JsonValue.hpp"
#include "platform/types/JsonWriter.hpp"

namespace pirrowick::engine {

/// One member of a JSON record: its JSON key and a pointer to the data member. A record lists its
/// members once, in declaration order, from a static `jsonMembers()` (see README.md):
///
///     struct GameUserData {
///         std::int32_t EnergyCount = 0;
///         DateTime RechargeTimestamp;
///         static constexpr auto jsonMembers() {
///             return std::tuple{JsonMember{"EnergyCount", &GameUserData::EnergyCount},
///                               JsonMember{"RechargeTimestamp", &GameUserData::RechargeTimestamp}};
///         }
///     };
template <class Owner, class T>
struct JsonMember {
    std::string_view name;
    T Owner::*pointer;
};
// Spelled out for compilers without class template argument deduction for aggregates (clang < 17).
template <class Owner, class T>
JsonMember(std::string_view, T Owner::*) -> JsonMember<Owner, T>;

/// One named value of an enumeration that travels by name. An enumeration is written by name when a
/// function `jsonEnumNames(E)` is found for it (declare it next to the enum, in its namespace),
/// returning an array of these; otherwise it is written as its number. Both forms are read.
template <class E>
struct JsonEnumName {
    E value;
    std::string_view name;
};

/// Where a value sits in the JSON being read, for error messages ("gameData.RechargeTimestamp").
struct JsonPath {
    const JsonPath* parent = nullptr;
    std::string_view member;
    long index = -1;

    JsonPath child(std::string_view name) const { return JsonPath{this, name, -1}; }
    JsonPath item(long i) const { return JsonPath{this, {}, i}; }
    std::string toString() const;
};

/// Raises `JsonError`: the value at `path` is not what the member needs.
[[noreturn]] void jsonTypeMismatch(const JsonPath& path, std::string_view expected, const JsonValue& got);
/// Raises `JsonError` with a reason for the value at `path`.
[[noreturn]] void jsonInvalid(const JsonPath& path, std::string_view reason);

namespace json_detail {

// Integer text (JSON number or numeric string) to a 64-bit value; exact integers written with a
// fraction or exponent ("2.0", "1e3") are accepted. Returns false when it is not an integer.
bool parseSigned(std::string_view text, std::int64_t& out);
bool parseUnsigned(std::string_view text, std::uint64_t& out);
bool parseDouble(std::string_view text, double& out);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept HasEnumNames = std::is_enum_v<T> && requires(T e) { jsonEnumNames(e); };

} // namespace json_detail

/// How one C++ type reads from and writes to JSON. Specialised below for the built-in kinds; a type
/// of your own can specialise it too (a `write(JsonWriter&, const T&)` and a
/// `read(const JsonValue&, T&, const JsonPath&)` that raises `JsonError` on bad input).
template <class T>
struct JsonCodec;

/// A record: a class with a static `jsonMembers()` returning a tuple of `JsonMember`s.
template <class T>
concept JsonRecord = requires { T::jsonMembers(); };

template <>
struct JsonCodec<bool> {
    static void write(JsonWriter& w, bool v) { w.boolean(v); }
    static void read(const JsonValue& v, bool& out, const JsonPath& path);
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonCodec<T> {
    static void write(JsonWriter& w, T v) {
        if constexpr (std::is_signed_v<T>) {
            w.integer(static_cast<std::int64_t>(v));
        } else {
            w.unsignedInteger(static_cast<std::uint64_t>(v));
        }
    }
    static void read(const JsonValue& v, T& out, const JsonPath& path) {
        if (!v.isNumber() && !v.isString()) {
            jsonTypeMismatch(path, "an integer", v);
        }
        const std::string& text = v.isNumber() ? v.numberText() : v.asString();
        if constexpr (std::is_signed_v<T>) {
            std::int64_t x = 0;
            if (!json_detail::parseSigned(text, x) || x < std::numeric_limits<T>::min() ||
                x > std::numeric_limits<T>::max()) {
                jsonInvalid(path, "not an integer in range: " + text.substr(0, 40));
            }
            out = static_cast<T>(x);
        } else {
            std::uint64_t x = 0;
            if (!json_detail::parseUnsigned(text, x) || x > std::numeric_limits<T>::max()) {
                jsonInvalid(path, "not an unsigned integer in range: " + text.substr(0, 40));
            }
            out = static_cast<T>(x);
        }
    }
};

template <>
struct JsonCodec<double> {
    static void write(JsonWriter& w, double v) { w.floating(v); }
    static void read(const JsonValue& v, double& out, const JsonPath& path);
};

template <>
struct JsonCodec<float> {
    static void write(JsonWriter& w, float v) { w.floatingSingle(v); }
    static void read(const JsonValue& v, float& out, const JsonPath& path);
};

/// A text that is never null: null reads as the empty text. Use `std::optional<std::string>` for a
/// text that may be null (written as JSON null).
template <>
struct JsonCodec<std::string> {
    static void write(JsonWriter& w, const std::string& v) { w.string(v); }
    static void read(const JsonValue& v, std::string& out, const JsonPath& path);
};

/// A decimal: a JSON number written from and read into its exact text (never through a double).
template <>
struct JsonCodec<Decimal> {
    static void write(JsonWriter& w, const Decimal& v) { w.rawNumber(v.toJsonNumber()); }
    static void read(const JsonValue& v, Decimal& out, const JsonPath& path);
};

template <>
struct JsonCodec<Guid> {
    static void write(JsonWriter& w, const Guid& v) { w.string(v.toString()); }
    static void read(const JsonValue& v, Guid& out, const JsonPath& path);
};

/// A date-time as ISO 8601 text. A real time is written in UTC with "Z"; the never-stored value
/// (year 1) is written "0001-01-01T00:00:00", without a zone, as the back-end writes its default date.
template <>
struct JsonCodec<DateTime> {
    static void write(JsonWriter& w, const DateTime& v);
    static void read(const JsonValue& v, DateTime& out, const JsonPath& path);
};

/// Any JSON, kept as parsed.
template <>
struct JsonCodec<JsonValue> {
    static void write(JsonWriter& w, const JsonValue& v) { w.value(v); }
    static void read(const JsonValue& v, JsonValue& out, const JsonPath&) { out = v; }
};

/// A byte array: Base64 text (an array of numbers 0 to 255 is read too); null reads as empty.
template <>
struct JsonCodec<std::vector<std::uint8_t>> {
    static void write(JsonWriter& w, const std::vector<std::uint8_t>& v);
    static void read(const JsonValue& v, std::vector<std::uint8_t>& out, const JsonPath& path);
};

/// A value that may be null.
template <class T>
struct JsonCodec<std::optional<T>> {
    static void write(JsonWriter& w, const std::optional<T>& v) {
        if (v) {
            JsonCodec<T>::write(w, *v);
        } else {
            w.nullValue();
        }
    }
    static void read(const JsonValue& v, std::optional<T>& out, const JsonPath& path) {
        if (v.isNull()) {
            out.reset();
            return;
        }
        T value{};
        JsonCodec<T>::read(v, value, path);
        out = std::move(value);
    }
};

/// A reference that may be null.
template <class T>
struct JsonCodec<std::unique_ptr<T>> {
    static void write(JsonWriter& w, const std::unique_ptr<T>& v) {
        if (v) {
            JsonCodec<T>::write(w, *v);
        } else {
            w.nullValue();
        }
    }
    static void read(const JsonValue& v, std::unique_ptr<T>& out, const JsonPath& path) {
        if (v.isNull()) {
            out.reset();
            return;
        }
        auto value = std::make_unique<T>();
        JsonCodec<T>::read(v, *value, path);
        out = std::move(value);
    }
};

template <class T>
struct JsonCodec<std::shared_ptr<T>> {
    static void write(JsonWriter& w, const std::shared_ptr<T>& v) {
        if (v) {
            JsonCodec<T>::write(w, *v);
        } else {
            w.nullValue();
        }
    }
    static void read(const JsonValue& v, std::shared_ptr<T>& out, const JsonPath& path) {
        if (v.isNull()) {
            out.reset();
            return;
        }
        auto value = std::make_shared<T>();
        JsonCodec<T>::read(v, *value, path);
        out = std::move(value);
    }
};

/// A list: a JSON array. Null reads as an empty list; use `std::optional<std::vector<T>>` for a list
/// that may be null.
template <class T>
struct JsonCodec<std::vector<T>> {
    static void write(JsonWriter& w, const std::vector<T>& v) {
        w.beginArray();
        for (const T& item : v) {
            JsonCodec<T>::write(w, item);
        }
        w.endArray();
    }
    static void read(const JsonValue& v, std::vector<T>& out, const JsonPath& path) {
        if (v.isNull()) {
            out.clear();
            return;
        }
        if (!v.isArray()) {
            jsonTypeMismatch(path, "an array", v);
        }
        std::vector<T> result;
        result.reserve(v.items().size());
        long index = 0;
        for (const JsonValue& item : v.items()) {
            T value{};
            JsonCodec<T>::read(item, value, path.item(index++));
            result.push_back(std::move(value));
        }
        out = std::move(result);
    }
};

/// A dictionary: a JSON object, keys in the map's order. Keys are texts or integers (written as their
/// decimal text). Null reads as an empty map; a key given twice keeps its last value.
template <class K, class V>
    requires(std::is_same_v<K, std::string> || (std::is_integral_v<K> && !std::is_same_v<K, bool>))
struct JsonCodec<std::map<K, V>> {
    static void write(JsonWriter& w, const std::map<K, V>& v) {
        w.beginObject();
        for (const auto& [key, value] : v) {
            if constexpr (std::is_same_v<K, std::string>) {
                w.key(key);
            } else {
                w.key(std::to_string(key));
            }
            JsonCodec<V>::write(w, value);
        }
        w.endObject();
    }
    static void read(const JsonValue& v, std::map<K, V>& out, const JsonPath& path) {
        if (v.isNull()) {
            out.clear();
            return;
        }
        if (!v.isObject()) {
            jsonTypeMismatch(path, "an object", v);
        }
        std::map<K, V> result;
        for (const JsonObjectEntry& e : v.members()) {
            const JsonPath at = path.child(e.key);
            V value{};
            JsonCodec<V>::read(e.value, value, at);
            if constexpr (std::is_same_v<K, std::string>) {
                result[e.key] = std::move(value);
            } else {
                K key{};
                JsonCodec<K>::read(JsonValue::string(e.key), key, at);
                result[key] = std::move(value);
            }
        }
        out = std::move(result);
    }
};

/// An enumeration: its number, or its name when `jsonEnumNames` names it (see `JsonEnumName`).
/// Reading accepts the number, a numeric text, and (for named enums) the name in any letter case.
template <class E>
    requires std::is_enum_v<E>
struct JsonCodec<E> {
    using Underlying = std::underlying_type_t<E>;

    static void write(JsonWriter& w, E v) {
        if constexpr (json_detail::HasEnumNames<E>) {
            for (const auto& entry : jsonEnumNames(E{})) {
                if (entry.value == v) {
                    w.string(entry.name);
                    return;
                }
            }
        }
        JsonCodec<Underlying>::write(w, static_cast<Underlying>(v));
    }
    static void read(const JsonValue& v, E& out, const JsonPath& path) {
        if constexpr (json_detail::HasEnumNames<E>) {
            if (v.isString()) {
                const auto names = jsonEnumNames(E{});
                for (const auto& entry : names) {
                    if (entry.name == v.asString()) {
                        out = entry.value;
                        return;
                    }
                }
                for (const auto& entry : names) {
                    if (jsonKeyEquals(entry.name, v.asString())) {
                        out = entry.value;
                        return;
                    }
                }
            }
        }
        if (!v.isNumber() && !v.isString()) {
            jsonTypeMismatch(path, "an enumeration value", v);
        }
        Underlying raw{};
        try {
            JsonCodec<Underlying>::read(v, raw, path);
        } catch (const JsonError&) {
            jsonInvalid(path, "not a known enumeration value: " + (v.isString() ? v.asString() : v.numberText()).substr(0, 40));
        }
        out = static_cast<E>(raw);
    }
};

/// A record: a JSON object with every member in declaration order. Reading matches keys exactly,
/// else regardless of letter case; unknown keys are ignored; absent keys leave the member as it is
/// (a freshly made record holds its defaults); a key given twice keeps its last value; null resets
/// the record to a new one.
template <JsonRecord T>
struct JsonCodec<T> {
    static void write(JsonWriter& w, const T& v) {
        w.beginObject();
        std::apply(
            [&](const auto&... member) {
                (writeMember(w, v, member), ...);
            },
            T::jsonMembers());
        w.endObject();
    }

    static void read(const JsonValue& v, T& out, const JsonPath& path) {
        if (v.isNull()) {
            out = T{};
            return;
        }
        if (!v.isObject()) {
            jsonTypeMismatch(path, "an object", v);
        }
        const auto members = T::jsonMembers();
        for (const JsonObjectEntry& e : v.members()) {
            bool found = false;
            std::apply([&](const auto&... member) { (readIfNamed(e, out, path, member, found, true), ...); }, members);
            if (!found) {
                std::apply([&](const auto&... member) { (readIfNamed(e, out, path, member, found, false), ...); },
                           members);
            }
        }
    }

private:
    template <class Owner, class M>
    static void writeMember(JsonWriter& w, const T& v, const JsonMember<Owner, M>& member) {
        w.key(member.name);
        JsonCodec<M>::write(w, v.*(member.pointer));
    }

    template <class Owner, class M>
    static void readIfNamed(const JsonObjectEntry& e, T& out, const JsonPath& path, const JsonMember<Owner, M>& member,
                            bool& found, bool exact) {
        if (found || !(exact ? e.key == member.name : jsonKeyEquals(e.key, member.name))) {
            return;
        }
        found = true;
        M value{};
        JsonCodec<M>::read(e.value, value, path.child(member.name));
        out.*(member.pointer) = std::move(value);
    }
};

} // namespace pirrowick::engine
