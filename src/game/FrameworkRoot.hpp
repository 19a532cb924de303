#pragma once

namespace pirrowick::engine {
class Engine;
class GameObject;
} // namespace pirrowick::engine

namespace pirrowick {

/// The framework root object ("ZentaGamesRoot"): the menu that lies over the puzzle, kept across
/// screen changes. It holds the menu switch (`GameuUIController`, its small elements under
/// "ZentaGamesRoot/MenuPanel"), the play button that leaves the menu for the puzzle
/// ("MenuPanel/PlayButton", `PlayDisableMenu`), and the sound and vibration switches
/// (`HapticAndSoundController`, sliders "MenuPanel/SoundSlider" and "MenuPanel/HapticSlider"), and the
/// full-screen loading panel "SolidLoader".
/// The framework's other controllers (accounts, points, ads, ...) hang under it.
///
/// Every screen calls `ensure`: the first creates the root and keeps it (the menu is up); a later
/// screen finds the kept one and switches the menu on again, as a screen that brings its own copy of
/// the menu does. Binds the encrypted store to the engine's preferences if nothing bound it before.
class FrameworkRoot final {
public:
    FrameworkRoot() = delete;

    static constexpr const char* kName = "ZentaGamesRoot";

    static engine::GameObject& ensure(engine::Engine& engine);
};

} // namespace pirrowick
