#pragma once

#include <optional>
#include <string_view>

#include "SpriteCanvas.hpp"
#include "puzzle/rules/ColourEnum.hpp"

namespace pirrowick::app {

/// The mark drawn on a ring of each colour, so that colours can be told apart by shape too.
enum class RingMark {
    Dot,
    Triangle,
    Square,
    Diamond,
    Heart,
    Cross,
    TriangleDown,
    Waves,
    Star,
    Plus,
    Bars,
    Hollow,
};

/// The mark each ring colour carries, on top of the colour its material gives it.
///
/// Every colour has its own mark shape, so a player who cannot tell two hues apart still tells the
/// rings apart by the mark (red and green, for example, carry a dot and a triangle). Hidden rings
/// never show a mark (it would give their colour away).
class ColourPalette final {
public:
    struct Entry {
        ColourEnum colour;
        RingMark mark;
    };

    static const Entry& entry(ColourEnum colour);
    /// The entry whose colour has this name ("Red" ... "Silver"), or none.
    static std::optional<Entry> byName(std::string_view name);
    /// The colour of the hidden look (the dark material with a question mark).
    static Rgba hiddenFill();
};

} // namespace pirrowick::app
