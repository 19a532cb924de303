/*
 * Looks up a ring colour's mark in a fixed table, by colour or by name. A name is first resolved
 * to a colour and then takes the same route, but the caller gets a copy instead of a reference
 * into the table.
 */
#include "ColourPalette.hpp"

#include <array>

namespace pirrowick::app {

namespace {

// One entry per colour value, in value order.
const std::array<ColourPalette::Entry, kColourCount> kEntries = {{
    {ColourEnum::Red, RingMark::Dot},
    {ColourEnum::Green, RingMark::Triangle},
    {ColourEnum::Blue, RingMark::Square},
    {ColourEnum::Yellow, RingMark::Diamond},
    {ColourEnum::Pink, RingMark::Heart},
    {ColourEnum::black, RingMark::Cross},
    {ColourEnum::Violet, RingMark::TriangleDown},
    {ColourEnum::SkyBlue, RingMark::Waves},
    {ColourEnum::Gold, RingMark::Star},
    {ColourEnum::Purple, RingMark::Plus},
    {ColourEnum::DarkGreen, RingMark::Bars},
    {ColourEnum::Silver, RingMark::Hollow},
}};

} // namespace

const ColourPalette::Entry& ColourPalette::entry(ColourEnum colour) {
    // The colour's value is the index, and the row's own colour field is not compared: a row out
    // of order would give the wrong mark without an error.
    return kEntries[static_cast<std::size_t>(colourValue(colour))];
}

std::optional<ColourPalette::Entry> ColourPalette::byName(std::string_view name) {
    const auto colour = colourFromName(name);
    if (!colour) {
        return std::nullopt;
    }
    return entry(*colour);
}

Rgba ColourPalette::hiddenFill() {
    return Rgba::hex(0x3A3742);
}

} // namespace pirrowick::app
