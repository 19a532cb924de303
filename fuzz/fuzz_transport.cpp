// BaseHTTPService::decryptData: every answer body of the back-end. The first byte picks the
// body: as given (HTML, plain text, any JSON), or an envelope built around a cipher text of the
// rest, with the "data" key's letter case and the object's other members taken from the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backend/BaseHTTPService.hpp"
#include "backend/StringCipher.hpp"
#include "platform/types/JsonWriter.hpp"
#include "platform/types/Utf8.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::BaseHTTPService;
using pirrowick::StringCipher;
using pirrowick::engine::JsonWriter;
using pirrowick::engine::Utf8;
using pirrowick::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        StringCipher::setPassPhrase(pirrowick::fuzz::kPassPhrase);
        return true;
    }();
    (void)installed;
    if (size == 0) {
        require(!BaseHTTPService::decryptData("").has_value(), "an empty body holds no envelope");
        return 0;
    }
    const std::uint8_t mode = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((mode & 1) == 0) {
        (void)BaseHTTPService::decryptData(rest);
        return 0;
    }
    // rest = plain record text, then optionally "\x01" and extra members' raw JSON text.
    const std::size_t cut = rest.find('\x01');
    const std::string_view plain = rest.substr(0, cut);
    const std::string_view extra = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    const std::string key = (mode & 2) != 0 ? "DATA" : ((mode & 4) != 0 ? "Data" : "data");
    JsonWriter w;
    w.string(StringCipher::Encrypt(plain, StringCipher::passPhrase()));
    std::string body = "{\"" + key + "\":" + w.take();
    if (!extra.empty()) {
        body += ",";
        body += extra;
    }
    body += "}";
    const auto text = BaseHTTPService::decryptData(body);
    if (extra.empty()) {
        require(text && *text == Utf8::sanitize(plain), "an envelope deciphers to its record text");
    }
    return 0;
}
