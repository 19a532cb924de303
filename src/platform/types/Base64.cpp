/*
 * Converts bytes to Base64 text and back by packing 24 bits into four 6-bit alphabet positions.
 * Both directions share one alphabet: the reverse table is built from it at compile time, so the
 * two cannot drift apart. Encoding pads a short last group, while decoding validates as it goes
 * and gives up at the first thing an encoder would not have produced.
 */
#include "platform/types/Base64.hpp"

#include <array>

namespace pirrowick::engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries left at -1 mark bytes outside the alphabet; '=' is one of them, so padding in a wrong
// place is rejected like any stray character.
constexpr std::array<std::int8_t, 256> makeReverse() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) {
        v = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kReverse = makeReverse();

} // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (static_cast<std::uint32_t>(bytes[i]) << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const size_t rest = bytes.size() - i;
    // One byte left: its 8 bits fill two characters, the second ending in four zero bits. 0x4D
    // gives 19 and 16, so "TQ==".
    if (rest == 1) {
        const std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (static_cast<std::uint32_t>(bytes[i]) << 16) | (bytes[i + 1] << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out += '=';
    }
    return out;
}

std::string Base64::encode(std::string_view bytes) {
    return encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    // Counts at most two '='; a third one, as in "A===", meets the table lookup below and fails.
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t pad = last ? padding : 0;
        std::uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            const unsigned char c = static_cast<unsigned char>(text[i + j]);
            if (j >= 4 - pad) {
                v <<= 6; // '=' checked by the padding count
                continue;
            }
            const std::int8_t d = kReverse[c];
            if (d < 0) {
                return std::nullopt;
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        // With two pads the low 16 bits must be zero: "TQ==" gives 0x4D0000 and passes, "TR=="
        // gives 0x4D1000 and is refused, so one byte sequence has one accepted text.
        if (pad < 2) {
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        } else if ((v & 0xFFFF) != 0) {
            return std::nullopt;
        }
        if (pad < 1) {
            out.push_back(static_cast<std::uint8_t>(v));
        } else if ((v & 0xFF) != 0) {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace pirrowick::engine
