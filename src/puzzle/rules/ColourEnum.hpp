#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pirrowick {

/// The ring colours, stored as a 32-bit integer. The numeric values and the names below are fixed:
/// level files name colours by these exact (case-sensitive) names, and saved data may hold the values.
/// `black` is also the look of a hidden ring; the shipped levels never use it as a true colour.
enum class ColourEnum : std::int32_t {
    Red = 0,
    Green = 1,
    Blue = 2,
    Yellow = 3,
    Pink = 4,
    black = 5,
    Violet = 6,
    SkyBlue = 7,
    Gold = 8,
    Purple = 9,
    DarkGreen = 10,
    Silver = 11,
};

/// Number of `ColourEnum` values (0 ... kColourCount - 1).
inline constexpr int kColourCount = 12;

/// Every colour, in value order.
inline constexpr std::array<ColourEnum, kColourCount> kAllColours = {
    ColourEnum::Red,    ColourEnum::Green,   ColourEnum::Blue, ColourEnum::Yellow,
    ColourEnum::Pink,   ColourEnum::black,   ColourEnum::Violet, ColourEnum::SkyBlue,
    ColourEnum::Gold,   ColourEnum::Purple,  ColourEnum::DarkGreen, ColourEnum::Silver};

/// The colour's name as level files write it ("Red", ..., "black", ..., "Silver").
std::string_view colourName(ColourEnum colour);

/// The colour with exactly this name, or none (names are case-sensitive: "red" is not a colour).
std::optional<ColourEnum> colourFromName(std::string_view name);

/// The colour with this numeric value, or none when the value is outside 0 ... 11.
std::optional<ColourEnum> colourFromValue(std::int32_t value);

/// The numeric value of the colour (0 ... 11).
constexpr std::int32_t colourValue(ColourEnum colour) { return static_cast<std::int32_t>(colour); }

} // namespace pirrowick
