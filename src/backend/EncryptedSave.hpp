#pragma once

#include <string>
#include <string_view>

#include "platform/Preferences.hpp"
#include "platform/types/Json.hpp"

namespace pirrowick {

/// The one store of structured state between runs, on the engine's key-value preferences. Every
/// value is one text under one key: its JSON (plain family) or that JSON enciphered with
/// `StringCipher` and the shared pass phrase (secure family), so the player cannot read or edit it.
///
/// `T` is the type named at the call; its default (`T{}`) is what an absent or unreadable value
/// reads as: an empty `std::optional` for a record that may be null, 0, false, zero, the earliest
/// date (`DateTime{}`), an empty text. Values are not cached; each read goes to the preferences and
/// deciphers anew. The store never forces the preferences to disk.
///
/// A static store: bind it to the run's preferences with `bind` before use (tests bind an in-memory
/// one and `reset` afterwards). Using it unbound is a programmer error. Main thread only.
class EncryptedSave final {
public:
    EncryptedSave() = delete;

    /// The marker a read asks the preferences for: getting it back means the key is absent.
    static constexpr std::string_view kNone = "none";
    /// What a failed encryption stores, and what a failed decryption reads as.
    static constexpr std::string_view kNull = "null";

    /// Binds the store to `preferences` (not owned; must outlive the binding).
    static void bind(engine::Preferences* preferences);
    /// Unbinds it (tests).
    static void reset();
    static bool isBound();

    /// Stores the JSON of `value` under `key`.
    template <class T>
    static void Save(std::string_view key, const T& value) {
        preferences().setString(key, engine::Json::serialize(value));
    }

    /// The value stored under `key` by `Save`, or `T{}` when absent. A stored text that is not JSON
    /// for T also reads as `T{}` (with a warning in the log) rather than failing the caller.
    template <class T>
    static T Fetch(std::string_view key) {
        const std::string text = preferences().getString(key, kNone);
        if (text == kNone) {
            return T{};
        }
        return parseOrDefault<T>(key, text);
    }

    /// Stores the enciphered JSON of `value` under `key` ("null" if enciphering fails).
    template <class T>
    static void secureSave(std::string_view key, const T& value) {
        preferences().setString(key, EncryptErrorFree(engine::Json::serialize(value), kNull));
    }

    /// The value stored under `key` by `secureSave`, or `T{}` when absent or when it does not
    /// decipher (written with another pass phrase, damaged, not Base64, or a plain value) or
    /// deciphers to "null". A deciphered text that is not JSON for T (a damaged block that still
    /// unpadded) reads as `T{}` too, with a warning in the log.
    template <class T>
    static T secureFetch(std::string_view key) {
        const std::string text = preferences().getString(key, kNone);
        if (text == kNone) {
            return T{};
        }
        const std::string plain = DecryptErrorFree(text, kNull);
        if (plain == kNull) {
            return T{};
        }
        return parseOrDefault<T>(key, plain);
    }

    /// True when the preferences hold `key`, whatever its text.
    static bool hasKey(std::string_view key);
    /// Removes `key`; an absent key is left alone.
    static void deleteKey(std::string_view key);

private:
    static engine::Preferences& preferences();
    static std::string EncryptErrorFree(std::string_view plainText, std::string_view fallback);
    static std::string DecryptErrorFree(std::string_view cipherText, std::string_view fallback);
    static void warnUnreadable(std::string_view key);

    template <class T>
    static T parseOrDefault(std::string_view key, const std::string& text) {
        try {
            return engine::Json::deserialize<T>(text);
        } catch (const engine::JsonError&) {
            warnUnreadable(key);
            return T{};
        }
    }
};

} // namespace pirrowick
