#pragma once

#include <string>
#include <string_view>

#include "platform/types/JsonCodec.hpp"

namespace pirrowick::engine {

/// The one JSON mechanism for every record of the game (see README.md for declaring a record).
///
/// Text out: compact, every member in declaration order, nulls included, numbers and dates in the
/// back-end serializer's formats. Text in: keys matched exactly or regardless of letter case,
/// unknown keys ignored, absent keys leaving the member at its default.
class Json final {
public:
    template <class T>
    static std::string serialize(const T& value) {
        JsonWriter w;
        JsonCodec<T>::write(w, value);
        return w.take();
    }

    /// Reads a whole text into a new T. Throws `JsonError` when the text is not JSON or does not fit
    /// T; nothing is half-read. The text "null" gives an empty optional or pointer, a new record, an
    /// empty text, list or map, and is an error for numbers, booleans, decimals, GUIDs and dates.
    template <class T>
    static T deserialize(std::string_view text) {
        return fromValue<T>(JsonValue::parse(text));
    }

    template <class T>
    static T fromValue(const JsonValue& value) {
        T out{};
        JsonCodec<T>::read(value, out, JsonPath{});
        return out;
    }

    template <class T>
    static JsonValue toValue(const T& value) {
        return JsonValue::parse(serialize(value));
    }
};

} // namespace pirrowick::engine
