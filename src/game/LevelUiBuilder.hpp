#pragma once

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
class LevelUiBuilder final {
public:
    static void build(engine::Engine& engine, GameManager& round, LevelManager& level, SoundManager& sound,
                      bool training);
};

} // namespace pirrowick
