#pragma once

#include <cstdint>
#include <string_view>
#include <imgui.h>

#include "ColourPalette.hpp"
#include "Painter.hpp"

namespace pirrowick::app {

class FontSet;
class SpriteBank;

/// Draws the puzzle's pieces and effects in screen pixels: the look of the game.
///
/// Every effect is a pure function of the time since it started, so a frame drawn at the same
/// moment always looks the same (snapshots are exact). Sizes are in pixels; `unit` is the size of
/// one world unit on screen, which scales the effects.
class ScenePainter final {
public:
    ScenePainter(Painter& painter, SpriteBank& sprites, const FontSet& fonts)
        : m_painter(painter), m_sprites(sprites), m_fonts(fonts) {}

    /// A vertical backdrop from `top` to `bottom` colour over the whole area.
    void backdrop(ImVec2 size, Rgba top, Rgba bottom);

    /// How a ring faces the camera: `facing` is cos of its turn about the vertical axis (1: front
    /// on), `side` its sin (which way the front turns).
    struct RingLook {
        Rgba fill;
        bool hasMark = false;
        RingMark mark = RingMark::Dot;
        bool hidden = false; ///< the dark look with a question mark
        float facing = 1.0f;
        float side = 0.0f;
        float roll = 0.0f; ///< turn about the view axis, radians (the map's hopping ring)
    };
    /// A ring centred at `centre`, `halfWidth` × `halfHeight` pixels when seen front on. Its drawn
    /// width follows the cosine of its turn, so a spinning ring visibly spins; its mark slides
    /// round with the turn and hides behind the pole on the far side.
    void ring(ImVec2 centre, float halfWidth, float halfHeight, const RingLook& look);

    void pole(ImVec2 bottom, ImVec2 top, float halfWidth, Rgba tint);
    void base(ImVec2 centre, float halfWidth, float halfHeight, Rgba tint);
    void block(ImVec2 centre, float halfWidth, float halfHeight);
    void questionMark(ImVec2 centre, float size, float alpha = 1.0f);
    /// A round blob in a colour (spheres).
    void disc(ImVec2 centre, float radius, Rgba tint);
    /// Text centred on a point, `size` pixels high, with a soft shadow.
    void label(ImVec2 centre, float size, Rgba colour, std::string_view text);

    /// Confetti bursting up from `origin` and raining down, `elapsedSec` after it started; ends
    /// after `kConfettiSec`. `seed` varies the pieces between poles.
    void confetti(ImVec2 origin, float elapsedSec, float unit, std::uint32_t seed);
    static constexpr float kConfettiSec = 2.4f;
    /// A glowing halo with circling stars around a completed pole.
    void starAura(ImVec2 centre, float elapsedSec, float unit);
    /// The puff of smoke when the extra pole appears or grows, or a block vanishes.
    void puff(ImVec2 centre, float elapsedSec, float unit);
    static constexpr float kPuffSec = 0.8f;
    /// The sparkle of a ring landing in its slot.
    void sparkle(ImVec2 centre, float elapsedSec, float unit);
    static constexpr float kSparkleSec = 0.5f;

    /// The tutorial's marks over a pole: tick (may go there), cross (colour differs), full.
    enum class Hint { Tick, Cross, Full };
    void hint(ImVec2 centre, float size, Hint kind);

    /// A level map platform: the plate (tinted by its material) with its number, check mark or
    /// question mark; `grow` scales the plate (the next level's plate grows).
    void platform(ImVec2 centre, float halfWidth, float halfHeight, Rgba tint);

    /// The tutorial hand pointing at a spot (its fingertip at `tip`).
    void hand(ImVec2 tip, float size, bool pressed);

    Painter& painter() { return m_painter; }

private:
    Painter& m_painter;
    SpriteBank& m_sprites;
    const FontSet& m_fonts;
};

} // namespace pirrowick::app
