// Base64: the strict decoder under the cipher texts and the stored byte arrays.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/types/Base64.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::engine::Base64;
using pirrowick::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = Base64::decode(text);
    if (decoded) {
        require(decoded->size() == size / 4 * 3 - (size >= 1 && text[size - 1] == '=' ? 1 : 0) -
                                       (size >= 2 && text[size - 2] == '=' ? 1 : 0),
                "three bytes per group, less the padding");
        // Strict: only what an encoder writes decodes, so encoding gives the very text back.
        require(Base64::encode(*decoded) == text, "a decoded text is exactly what the encoder writes");
    }
    const std::string encoded = Base64::encode(std::span<const std::uint8_t>(data, size));
    const auto back = Base64::decode(encoded);
    require(back && back->size() == size && std::equal(back->begin(), back->end(), data),
            "encode then decode gives the bytes back");
    return 0;
}
