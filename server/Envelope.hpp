#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pirrowick::server {

/// The enciphered envelope on the back-end's side: every body is `{"data":"<Base64>"}`, where the
/// text is the record's JSON enciphered by `StringCipher` with the pass phrase shared with the game.
class Envelope final {
public:
    explicit Envelope(std::string passPhrase);

    /// The record text inside a request body; nothing when the body is not a JSON object with a
    /// "data" text, or when that text does not decipher under the shared pass phrase.
    std::optional<std::string> open(std::string_view body) const;
    /// The answer body carrying `recordText`.
    std::string seal(std::string_view recordText) const;

private:
    std::string m_passPhrase;
};

} // namespace pirrowick::server
