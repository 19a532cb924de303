#pragma once

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick {

/// How a player reaches the level map (the last screen of the build): its button on the home panel
/// and on the win screen.
class GameNavigation final {
public:
    GameNavigation() = delete;

    /// From the home panel: the map, progress unchanged.
    static void openLevelMap(engine::Engine& engine);
    /// From the win screen: the level counts as played ("level" and "levelnumber" + 1, as going on
    /// to the next level does), then the map, whose play button leads to the next level.
    static void openLevelMapAfterWin(engine::Engine& engine);
};

} // namespace pirrowick
