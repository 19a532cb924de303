// pirrowick-envelope: the back-end envelope from the shell, for debugging and for peers.
//
//   pirrowick-envelope encrypt --passphrase-file FILE  < text         > cipher text (Base64) + newline
//   pirrowick-envelope decrypt --passphrase-file FILE  < cipher text  > text, exactly
//   pirrowick-envelope wrap    --passphrase-file FILE  < JSON record  > {"data":"<cipher text>"} + newline
//   pirrowick-envelope unwrap  --passphrase-file FILE  < envelope     > JSON record, exactly
//
// FILE holds the pass phrase (a trailing line break is ignored), or is a secrets file
// ({"cipherPassPhrase": ...}). `encrypt` enciphers its input byte for byte; `wrap` takes one JSON
// value and enciphers it without the surrounding whitespace. A text that does not decipher, or input
// that is not what the command reads, ends with status 1 and a one-line reason on standard error;
// a usage error with status 2. The pass phrase is never printed.

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "backend/BaseHTTPService.hpp"
#include "backend/Secrets.hpp"
#include "backend/StringCipher.hpp"
#include "platform/types/Json.hpp"

namespace {

using pirrowick::BaseHTTPService;
using pirrowick::CipherError;
using pirrowick::StringCipher;
using pirrowick::engine::Json;

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr const char* kUsageText =
    "usage: pirrowick-envelope encrypt|decrypt|wrap|unwrap --passphrase-file FILE < input > output";

// A failure with its one-line reason.
struct Failure {
    std::string reason;
};

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string readPassPhrase(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure{"cannot read the pass phrase file " + path};
    }
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string phrase;
    const std::string_view trimmed = trim(text);
    if (!trimmed.empty() && trimmed.front() == '{') {
        try {
            phrase = Json::deserialize<pirrowick::Secrets>(trimmed).cipherPassPhrase;
        } catch (const pirrowick::engine::JsonError&) {
            throw Failure{"the pass phrase file " + path + " is neither a pass phrase nor a secrets file"};
        }
    } else {
        phrase = text;
        while (!phrase.empty() && (phrase.back() == '\n' || phrase.back() == '\r')) {
            phrase.pop_back();
        }
    }
    if (phrase.empty()) {
        throw Failure{"the pass phrase file " + path + " holds no pass phrase"};
    }
    return phrase;
}

std::string decipher(std::string_view cipherText, const std::string& phrase) {
    try {
        return StringCipher::Decrypt(cipherText, phrase);
    } catch (const CipherError& e) {
        throw Failure{std::string("the text does not decipher: ") + e.what()};
    }
}

int run(std::string_view command, const std::string& phrase) {
    const std::string input((std::istreambuf_iterator<char>(std::cin)), {});
    if (command == "encrypt") {
        std::cout << StringCipher::Encrypt(input, phrase) << '\n';
    } else if (command == "decrypt") {
        std::cout << decipher(trim(input), phrase);
    } else if (command == "wrap") {
        const std::string_view record = trim(input);
        try {
            pirrowick::engine::JsonValue::parse(record);
        } catch (const pirrowick::engine::JsonError& e) {
            throw Failure{std::string("the input is not JSON: ") + e.what()};
        }
        BaseHTTPService::EncryptedData envelope;
        envelope.data = StringCipher::Encrypt(record, phrase);
        std::cout << Json::serialize(envelope) << '\n';
    } else {
        std::optional<BaseHTTPService::EncryptedData> envelope;
        try {
            envelope = Json::deserialize<std::optional<BaseHTTPService::EncryptedData>>(trim(input));
        } catch (const pirrowick::engine::JsonError&) {
        }
        if (!envelope || !envelope->data) {
            throw Failure{"the input is not an envelope with a \"data\" text"};
        }
        std::cout << decipher(*envelope->data, phrase);
    }
    std::cout.flush();
    return std::cout ? 0 : kFailed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string_view(argv[2]) != "--passphrase-file") {
        std::cerr << kUsageText << '\n';
        return kUsage;
    }
    const std::string_view command = argv[1];
    if (command != "encrypt" && command != "decrypt" && command != "wrap" && command != "unwrap") {
        std::cerr << kUsageText << '\n';
        return kUsage;
    }
    try {
        return run(command, readPassPhrase(argv[3]));
    } catch (const Failure& f) {
        std::cerr << "pirrowick-envelope: " << f.reason << '\n';
    } catch (const std::exception& e) {
        std::cerr << "pirrowick-envelope: " << e.what() << '\n';
    }
    return kFailed;
}
