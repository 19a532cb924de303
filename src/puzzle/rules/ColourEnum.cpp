/*
 * Converts ring colours to and from their names and numbers through one table, turning values
 * outside the enum into "?" or no result.
 */
#include "puzzle/rules/ColourEnum.hpp"

namespace pirrowick {
namespace {

// Indexed by numeric value, so the order must follow the enum: "black" sits at 5 because
// ColourEnum::black is 5.
constexpr std::array<std::string_view, kColourCount> kNames = {
    "Red", "Green", "Blue", "Yellow", "Pink", "black", "Violet", "SkyBlue", "Gold", "Purple", "DarkGreen", "Silver"};

} // namespace

std::string_view colourName(ColourEnum colour) {
    const auto value = colourValue(colour);
    if (value < 0 || value >= kColourCount) {
        return "?";
    }
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<ColourEnum> colourFromName(std::string_view name) {
    for (int i = 0; i < kColourCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) {
            return static_cast<ColourEnum>(i);
        }
    }
    return std::nullopt;
}

std::optional<ColourEnum> colourFromValue(std::int32_t value) {
    if (value < 0 || value >= kColourCount) {
        return std::nullopt;
    }
    return static_cast<ColourEnum>(value);
}

} // namespace pirrowick
