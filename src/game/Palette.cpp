/*
 * Holds the fixed colour table and creates every material of a level screen once, in the
 * constructor. Objects that ask for the same look share one material through a `shared_ptr`, so
 * changing a material affects all its users, and a material outlives the palette while something
 * still holds it.
 */
#include "game/Palette.hpp"

#include "platform/Material.hpp"

namespace pirrowick {

using engine::Color;
using engine::Material;

engine::Color Palette::colourOf(ColourEnum colour) {
    switch (colour) {
    case ColourEnum::Red: return {0.90f, 0.16f, 0.18f};
    case ColourEnum::Green: return {0.25f, 0.75f, 0.25f};
    case ColourEnum::Blue: return {0.18f, 0.36f, 0.90f};
    case ColourEnum::Yellow: return {0.98f, 0.86f, 0.15f};
    case ColourEnum::Pink: return {0.98f, 0.50f, 0.75f};
    case ColourEnum::black: return {0.10f, 0.10f, 0.12f};
    case ColourEnum::Violet: return {0.56f, 0.30f, 0.85f};
    case ColourEnum::SkyBlue: return {0.45f, 0.78f, 0.98f};
    case ColourEnum::Gold: return {0.85f, 0.65f, 0.13f};
    case ColourEnum::Purple: return {0.45f, 0.10f, 0.45f};
    case ColourEnum::DarkGreen: return {0.05f, 0.40f, 0.20f};
    case ColourEnum::Silver: return {0.75f, 0.76f, 0.80f};
    }
    // Reached only by a value outside the listed enumerators. The switch has no default, so
    // compilers that check enum switches can report a colour that was added without an entry.
    return Color::white();
}

std::string Palette::ringMaterialName(ColourEnum colour) { return "Ring/" + std::string(colourName(colour)); }

Palette::Palette() {
    for (ColourEnum colour : kAllColours) {
        // `ring` reads with the same `colourValue` index, so each value must be unique and below
        // `kColourCount`.
        m_rings[static_cast<std::size_t>(colourValue(colour))] =
            Material::create(ringMaterialName(colour), colourOf(colour));
    }
    m_hidden = Material::create("Ring/Hidden", Color{0.18f, 0.18f, 0.20f});
    m_base = Material::create("Pole/Base", Color{0.42f, 0.30f, 0.20f});
    m_rod = Material::create("Pole/Rod", Color{0.80f, 0.70f, 0.55f});
    m_block = Material::create("Block/Bar", Color{0.35f, 0.35f, 0.40f});
    m_slotMarker = Material::create("ExtraPole/Slot", Color{1.0f, 1.0f, 1.0f, 0.35f});
    m_questionMark = Material::create("Ring/QuestionMark", Color::white());
    m_tick = Material::create("Hint/Tick", Color{0.2f, 0.85f, 0.3f});
    m_cross = Material::create("Hint/Cross", Color{0.9f, 0.2f, 0.2f});
    m_full = Material::create("Hint/Full", Color{0.95f, 0.6f, 0.1f});
    m_hand = Material::create("Hint/Hand", Color::white());
}

} // namespace pirrowick
