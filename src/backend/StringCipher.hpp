#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "backend/CipherError.hpp"

namespace pirrowick {

/// The pass-phrase text cipher shared with the back-end: the enciphered envelope of every request and
/// answer, and the secure values of the encrypted local store.
///
/// Cipher text = Base64(salt[16] ‖ iv[16] ‖ AES-128-CBC(UTF-8 text, PKCS#7)), where the key is
/// 16 bytes of PBKDF2-HMAC-SHA1(pass phrase as UTF-8, salt, 1000 iterations) and salt and IV are fresh
/// random bytes for every call. The back-end produces and accepts exactly this format.
///
/// No state is shared between calls (the key is derived anew every time), so calls may run on any
/// thread. The static pass phrase is the run's shared one, installed at start-up from the secrets
/// file (see `Secrets`); it is never logged.
class StringCipher final {
public:
    /// Key and block size in bits.
    static constexpr int Keysize = 128;
    static constexpr int DerivationIterations = 1000;

    /// Enciphers `plainText` (UTF-8; its bytes are enciphered as given). Throws `CipherError` only if
    /// the random generator or the cipher fails, or the pass phrase is empty.
    static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);
    /// Deciphers a text made by `Encrypt` with the same pass phrase. Throws `CipherError` when the
    /// input is not strict Base64, decodes to fewer than 48 bytes, has a body that is not a whole
    /// number of 16-byte blocks, or has invalid padding after deciphering (the usual sign of a wrong
    /// pass phrase or a damaged text; about 1 in 256 wrong keys still unpads and gives garbage).
    /// Bytes of the result that are not well-formed UTF-8 are replaced by U+FFFD.
    static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
    /// 32 bytes from the cryptographic random generator. Throws `CipherError` if it fails.
    static std::array<std::uint8_t, 32> Generate256BitsOfRandomEntropy();

    /// The run's shared pass phrase, empty until installed.
    static const std::string& passPhrase();
    static void setPassPhrase(std::string_view passPhrase);
    /// Wipes the installed pass phrase (tests, shutdown).
    static void clearPassPhrase();
};

} // namespace pirrowick
