#pragma once

#include "platform/Color.hpp"
#include "puzzle/rules/ColourEnum.hpp"

#include <array>
#include <memory>
#include <string>

namespace pirrowick::engine {
class Material;
}

namespace pirrowick {

/// The materials of one level screen. The front end draws each renderer by its material's name
/// and colour; every name is listed in src/game/README.md.
class Palette final {
public:
    Palette();

    /// The colour a ring of this `ColourEnum` value is drawn in.
    static engine::Color colourOf(ColourEnum colour);
    /// "Ring/<name>", e.g. "Ring/Red", "Ring/black".
    static std::string ringMaterialName(ColourEnum colour);

    /// A ring's own material (one shared material per colour).
    const std::shared_ptr<engine::Material>& ring(ColourEnum colour) const {
        return m_rings[static_cast<std::size_t>(colourValue(colour))];
    }
    /// The dark look of a hidden ring ("Ring/Hidden").
    const std::shared_ptr<engine::Material>& hidden() const { return m_hidden; }
    const std::shared_ptr<engine::Material>& base() const { return m_base; }
    const std::shared_ptr<engine::Material>& rod() const { return m_rod; }
    const std::shared_ptr<engine::Material>& block() const { return m_block; }
    const std::shared_ptr<engine::Material>& slotMarker() const { return m_slotMarker; }
    const std::shared_ptr<engine::Material>& questionMark() const { return m_questionMark; }
    const std::shared_ptr<engine::Material>& tick() const { return m_tick; }
    const std::shared_ptr<engine::Material>& cross() const { return m_cross; }
    const std::shared_ptr<engine::Material>& full() const { return m_full; }
    const std::shared_ptr<engine::Material>& hand() const { return m_hand; }

private:
    std::array<std::shared_ptr<engine::Material>, kColourCount> m_rings;
    std::shared_ptr<engine::Material> m_hidden, m_base, m_rod, m_block, m_slotMarker, m_questionMark, m_tick,
        m_cross, m_full, m_hand;
};

} // namespace pirrowick
