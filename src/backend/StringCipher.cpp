/*
 * Enciphers and deciphers text with a key derived from a pass phrase, using OpenSSL. Encrypt
 * writes salt, IV and body into one buffer and encodes it; Decrypt cuts the decoded bytes at the
 * same offsets, so the header constants must stay in step with both. Keys live in a type that
 * wipes itself, also when an exception unwinds. The shared pass phrase is kept apart in a function
 * static, and the cipher calls use only the phrase passed to them.
 */
#include "backend/StringCipher.hpp"

#include <algorithm>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <vector>

#include "platform/types/Base64.hpp"
#include "platform/types/Utf8.hpp"

namespace pirrowick {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kIvBytes = 16;
// 128 / 8 = 16 bytes, the key length AES-128 needs.
constexpr std::size_t kKeyBytes = StringCipher::Keysize / 8;
constexpr std::size_t kBlockBytes = 16;
constexpr std::size_t kHeaderBytes = kSaltBytes + kIvBytes;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// The algorithm object is looked up once; contexts and keys stay per call.
const EVP_CIPHER* aes128Cbc() {
    // Initialised on first use, which C++ makes thread-safe, and kept for the life of the process.
    // If the fetch fails, the built-in algorithm object is used instead.
    static const EVP_CIPHER* cipher = [] {
        EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
        return fetched != nullptr ? static_cast<const EVP_CIPHER*>(fetched) : EVP_aes_128_cbc();
    }();
    return cipher;
}

// Wipes key material when it goes out of scope.
struct Key {
    unsigned char bytes[kKeyBytes];
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

// Reads 16 bytes at salt. The empty check makes a call before setPassPhrase fail instead of
// working with a key derived from nothing.
void deriveKey(std::string_view passPhrase, const unsigned char* salt, Key& key) {
    if (passPhrase.empty()) {
        throw CipherError("no pass phrase");
    }
    if (PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()), salt, kSaltBytes,
                          StringCipher::DerivationIterations, EVP_sha1(), kKeyBytes, key.bytes) != 1) {
        throw CipherError("key derivation failed");
    }
}

std::string& storedPassPhrase() {
    static std::string phrase;
    return phrase;
}

} // namespace

std::array<std::uint8_t, 32> StringCipher::Generate256BitsOfRandomEntropy() {
    std::array<std::uint8_t, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw CipherError("the random generator failed");
    }
    return bytes;
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    // Only the first 16 of the 32 bytes are used from each draw. Separate draws keep salt and IV
    // unrelated.
    const auto saltEntropy = Generate256BitsOfRandomEntropy();
    const auto ivEntropy = Generate256BitsOfRandomEntropy();

    // Padding always adds 1 to 16 bytes, hence the + 1: 20 bytes of text need 32 + 2 * 16 = 64,
    // and 16 bytes also need 64, as a full block of padding follows.
    std::vector<std::uint8_t> out(kHeaderBytes + (plainText.size() / kBlockBytes + 1) * kBlockBytes);
    std::copy_n(saltEntropy.begin(), kSaltBytes, out.begin());
    std::copy_n(ivEntropy.begin(), kIvBytes, out.begin() + kSaltBytes);

    Key key;
    deriveKey(passPhrase, out.data(), key);

    CipherContext ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    // The null test must come first, as the later calls use the context. The final call writes the
    // padded last block right after what the update wrote: for 20 bytes of text, 16 and then 16
    // more.
    if (!ctx || EVP_EncryptInit_ex2(ctx.get(), aes128Cbc(), key.bytes, out.data() + kSaltBytes, nullptr) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + kHeaderBytes, &written,
                          reinterpret_cast<const unsigned char*>(plainText.data()),
                          static_cast<int>(plainText.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + kHeaderBytes + written, &finalWritten) != 1) {
        throw CipherError("the cipher failed");
    }
    out.resize(kHeaderBytes + static_cast<std::size_t>(written + finalWritten));
    return engine::Base64::encode(out);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    const auto bytes = engine::Base64::decode(cipherText);
    if (!bytes) {
        throw CipherError("the cipher text is not Base64");
    }
    // Even an empty text gives 32 header bytes and one block of padding, so nothing shorter than
    // 48 can come from Encrypt.
    if (bytes->size() < kHeaderBytes + kBlockBytes) {
        throw CipherError("the cipher text is too short");
    }
    const std::size_t bodyBytes = bytes->size() - kHeaderBytes;
    if (bodyBytes % kBlockBytes != 0) {
        throw CipherError("the cipher text is not a whole number of blocks");
    }

    Key key;
    // The salt travels at the front of the text, which lets the same pass phrase give the same key
    // again.
    deriveKey(passPhrase, bytes->data(), key);

    // The whole body is read in one pass into a buffer as long as the body.
    std::vector<unsigned char> plain(bodyBytes);
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    if (!ctx || EVP_DecryptInit_ex2(ctx.get(), aes128Cbc(), key.bytes, bytes->data() + kSaltBytes, nullptr) != 1 ||
        EVP_DecryptUpdate(ctx.get(), plain.data(), &written, bytes->data() + kHeaderBytes,
                          static_cast<int>(bodyBytes)) != 1) {
        throw CipherError("the cipher failed");
    }
    // The padding can only be judged once the last block is deciphered. The buffer already holds
    // deciphered bytes by then, so it is wiped before the throw.
    if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &finalWritten) != 1) {
        OPENSSL_cleanse(plain.data(), plain.size());
        throw CipherError("the padding is invalid (wrong pass phrase or damaged text)");
    }
    // For a 32-byte body holding 20 bytes of text, the update yields 16 and the final call 4; the
    // 12 padding bytes are left out.
    const std::size_t length = static_cast<std::size_t>(written + finalWritten);
    // The result must be copied out before the buffer is wiped on the next line.
    std::string text = engine::Utf8::sanitize(std::string_view(reinterpret_cast<const char*>(plain.data()), length));
    OPENSSL_cleanse(plain.data(), plain.size());
    return text;
}

const std::string& StringCipher::passPhrase() { return storedPassPhrase(); }

void StringCipher::setPassPhrase(std::string_view passPhrase) {
    // Wiped first, because the assignment may release the old buffer with the former phrase still
    // in it. The argument must therefore not be a view of the stored phrase.
    clearPassPhrase();
    storedPassPhrase() = std::string(passPhrase);
}

void StringCipher::clearPassPhrase() {
    std::string& phrase = storedPassPhrase();
    if (!phrase.empty()) {
        // Must precede clear, which sets the length to 0 without overwriting the characters.
        OPENSSL_cleanse(phrase.data(), phrase.size());
    }
    phrase.clear();
}

} // namespace pirrowick
