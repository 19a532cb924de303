/*
 * Holds the untemplated half of the store: the binding to the preferences and the wrappers that
 * turn cipher exceptions into fallback texts. The templates in the header call these, so bind must
 * run before a value is read or written.
 */
#include "backend/EncryptedSave.hpp"

#include <cassert>

#include "backend/StringCipher.hpp"
#include "platform/Log.hpp"

namespace pirrowick {
namespace {

engine::Preferences*& bound() {
    static engine::Preferences* preferences = nullptr;
    return preferences;
}

} // namespace

void EncryptedSave::bind(engine::Preferences* preferences) { bound() = preferences; }
void EncryptedSave::reset() { bound() = nullptr; }
bool EncryptedSave::isBound() { return bound() != nullptr; }

engine::Preferences& EncryptedSave::preferences() {
    assert(bound() != nullptr && "EncryptedSave used before EncryptedSave::bind");
    return *bound();
}

bool EncryptedSave::hasKey(std::string_view key) { return preferences().hasKey(key); }

void EncryptedSave::deleteKey(std::string_view key) { preferences().deleteKey(key); }

// After a failure secureSave stores "null". Reading it back still gives the default: those four
// characters decode to 3 bytes, too short for Decrypt, so DecryptErrorFree returns its own "null"
// fallback.
std::string EncryptedSave::EncryptErrorFree(std::string_view plainText, std::string_view fallback) {
    try {
        return StringCipher::Encrypt(plainText, StringCipher::passPhrase());
    } catch (const CipherError& e) {
        engine::Log::error(std::string("EncryptedSave: enciphering a value failed (") + e.what() + ")");
        return std::string(fallback);
    }
}

std::string EncryptedSave::DecryptErrorFree(std::string_view cipherText, std::string_view fallback) {
    try {
        return StringCipher::Decrypt(cipherText, StringCipher::passPhrase());
    } catch (const CipherError&) {
        return std::string(fallback);
    }
}

// Names only the key, so the stored text stays out of the log.
void EncryptedSave::warnUnreadable(std::string_view key) {
    engine::Log::warning("EncryptedSave: the value under \"" + std::string(key) +
                         "\" cannot be read; using the default");
}

} // namespace pirrowick
