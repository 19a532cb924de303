#include "ColourPalette.hpp"

#include <array>

namespace pirrowick::app {

namespace {

// One entry per colour value, in value order.
const std::array<ColourPalette::Entry, kColourCount> kEntries = {{
    {ColourEnum::Red, Rgba::hex(0xE03A3A), RingMark::Dot},
    {ColourEnum::Green, Rgba::hex(0x62C845), RingMark::Triangle},
    {ColourEnum::Blue, Rgba::hex(0x2E63E0), RingMark::Square},
    {ColourEnum::Yellow, Rgba::hex(0xF6D33C), RingMark::Diamond},
    {ColourEnum::Pink, Rgba::hex(0xF58CC8), RingMark::Heart},
    {ColourEnum::black, Rgba::hex(0x2A2A30), RingMark::Cross},
    {ColourEnum::Violet, Rgba::hex(0x9A66E6), RingMark::TriangleDown},
    {ColourEnum::SkyBlue, Rgba::hex(0x74D2F5), RingMark::Waves},
    {ColourEnum::Gold, Rgba::hex(0xD9A21E), RingMark::Star},
    {ColourEnum::Purple, Rgba::hex(0x6E1F86), RingMark::Plus},
    {ColourEnum::DarkGreen, Rgba::hex(0x1B6B3A), RingMark::Bars},
    {ColourEnum::Silver, Rgba::hex(0xC3C8D0), RingMark::Hollow},
}};

} // namespace

const ColourPalette::Entry& ColourPalette::entry(ColourEnum colour) {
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
