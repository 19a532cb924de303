// Guid: the identifier texts of point batches and records in every usual form.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/types/Guid.hpp"
#include "platform/types/Json.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::engine::Guid;
using pirrowick::engine::Json;
using pirrowick::engine::JsonError;
using pirrowick::fuzz::require;

// Gives the same text to both parsers and holds them to one verdict, then takes an accepted value
// through its text form and its JSON form, each of which must give an equal value back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Guid> parsed = Guid::tryParse(text);
    try {
        const Guid g = Guid::parse(text);
        require(parsed && *parsed == g, "parse agrees with tryParse");
    } catch (const std::invalid_argument&) {
        // Reached when parse throws, so a value from tryParse here means the two disagree. Other
        // exception types are not caught.
        require(!parsed, "parse raises only when tryParse gives nothing");
    }
    if (parsed) {
        const std::string canonical = parsed->toString();
        require(canonical.size() == 36, "36 characters");
        const auto back = Guid::tryParse(canonical);
        require(back && *back == *parsed, "the canonical form reads back");
        require(Json::deserialize<Guid>(Json::serialize(*parsed)) == *parsed, "the JSON form reads back");
    }
    // Runs on the raw input whether or not it parsed above; a JsonError is the one accepted
    // refusal.
    try {
        (void)Json::deserialize<Guid>(text);
    } catch (const JsonError&) {
    }
    return 0;
}
