// StringCipher::Decrypt: the cipher texts of answer envelopes and of the local store's secure
// values. The first byte picks what the rest is: the cipher text as given, raw bytes that are
// Base64-encoded first (so the length, block and padding checks are reached), or a plain text that
// is enciphered and must decipher back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "backend/StringCipher.hpp"
#include "platform/types/Base64.hpp"
#include "platform/types/Utf8.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::CipherError;
using pirrowick::StringCipher;
using pirrowick::engine::Base64;
using pirrowick::engine::Utf8;
using pirrowick::fuzz::kPassPhrase;
using pirrowick::fuzz::require;

namespace {

std::optional<std::string> decrypt(std::string_view cipherText, std::string_view passPhrase) {
    try {
        std::string plain = StringCipher::Decrypt(cipherText, passPhrase);
        require(Utf8::isValid(plain), "a deciphered text is valid UTF-8");
        return plain;
    } catch (const CipherError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0] % 4;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (mode) {
    case 0:
        (void)decrypt(rest, kPassPhrase);
        break;
    case 1: {
        const std::string encoded = Base64::encode(std::span<const std::uint8_t>(data + 1, size - 1));
        (void)decrypt(encoded, kPassPhrase);
        break;
    }
    case 2: {
        const std::string cipherText = StringCipher::Encrypt(rest, kPassPhrase);
        require(cipherText.size() == (32 + (rest.size() / 16 + 1) * 16 + 2) / 3 * 4, "the cipher text's length");
        const auto plain = decrypt(cipherText, kPassPhrase);
        require(plain && *plain == Utf8::sanitize(rest), "a text enciphered deciphers to itself");
        break;
    }
    default: {
        // The pass phrase from the input too (an empty one must be refused, not used).
        const std::size_t cut = rest.find('\n');
        const std::string_view phrase = rest.substr(0, cut);
        const std::string_view text = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        (void)decrypt(text, phrase);
        try {
            const std::string cipherText = StringCipher::Encrypt(text, phrase);
            require(!phrase.empty(), "an empty pass phrase is refused");
            const auto plain = decrypt(cipherText, phrase);
            require(plain && *plain == Utf8::sanitize(text), "round trip under any pass phrase");
        } catch (const CipherError&) {
            require(phrase.empty(), "Encrypt fails only without a pass phrase");
        }
        break;
    }
    }
    return 0;
}
