/*
 * Wraps record text in a JSON object with one enciphered "data" member, and unwraps it again with
 * the same pass phrase. An empty pass phrase is refused at construction.
 */
#include "server/Envelope.hpp"

#include "backend/StringCipher.hpp"
#include "platform/types/JsonValue.hpp"

#include <stdexcept>

namespace pirrowick::server {

Envelope::Envelope(std::string passPhrase) : m_passPhrase(std::move(passPhrase)) {
    if (m_passPhrase.empty()) {
        throw std::invalid_argument("the envelope needs the shared pass phrase");
    }
}

// Parse errors and exceptions from deciphering end in the same empty result as a wrong shape, so
// the caller cannot tell the causes apart.
std::optional<std::string> Envelope::open(std::string_view body) const {
    try {
        const engine::JsonValue value = engine::JsonValue::parse(body);
        if (!value.isObject()) {
            return std::nullopt;
        }
        const engine::JsonValue* data = value.find("data");
        if (data == nullptr || !data->isString()) {
            return std::nullopt;
        }
        return StringCipher::Decrypt(data->asString(), m_passPhrase);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Unlike open, this catches nothing: a failure to encipher reaches the caller as an exception.
std::string Envelope::seal(std::string_view recordText) const {
    engine::JsonValue envelope = engine::JsonValue::object();
    envelope.members().push_back(
        {"data", engine::JsonValue::string(StringCipher::Encrypt(recordText, m_passPhrase))});
    return envelope.dump();
}

} // namespace pirrowick::server
