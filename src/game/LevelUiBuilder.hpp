#pragma once

#include "platform/Rect.hpp"
#include "platform/Vector2.hpp"

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick {

class GameManager;
class LevelManager;
class SoundManager;

/// The in-level UI of a level screen ("LevelCanvas"): the level caption, the button bar
/// ("ButtonsPanel": undo, extra pole, restart, home, settings, skip, menu), the home panel
/// ("HomePanel", with "circle/number"), the settings panel ("SettingPanel": sound, vibration,
/// close), the win screen ("WinningCanvas": next level, level map) and, in training levels, the hand
/// cursor. Wires the panels and buttons into the round controller, level manager and sound manager.
///
/// The buttons stand in two rows at fixed pixel sizes: home and menu at the top left, the caption
/// at the top centre, skip and settings at the top right; undo, restart and the extra pole centred
/// at the bottom. The board gets the band between the rows (`boardBand`).
class LevelUiBuilder final {
public:
    static constexpr float kEdgeMargin = 20.0f;   ///< from the screen's edges to the buttons
    static constexpr float kRoundButton = 104.0f; ///< side of a round button
    static constexpr float kButtonGap = 20.0f;    ///< between neighbouring buttons of a row
    static constexpr float kBandPadding = 14.0f;  ///< between a button row and the board

    /// The part of a screen of `screen` pixels (origin bottom-left) that the board may fill: the
    /// full width less the edge margins, between the top and the bottom button rows.
    static engine::Rect boardBand(engine::Vector2 screen);

    static void build(engine::Engine& engine, GameManager& round, LevelManager& level, SoundManager& sound,
                      bool training);
};

} // namespace pirrowick
