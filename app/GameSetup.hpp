#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "GameSession.hpp"

namespace pirrowick {
struct LevelData;
}

namespace pirrowick::app {

/// The game's own screens for a `GameSession`: the build list from the level files (start screen,
/// the levels, the level map), and the process-wide state of the game's static stores, bound to the
/// session's preferences for the run and reset after it.
class GameSetup final {
public:
    /// The shipped level files (the source tree's levels/ folder, a build setting).
    static std::filesystem::path defaultLevelsDirectory();

    /// Reads the level files; `error()` tells why when they cannot be read.
    explicit GameSetup(std::filesystem::path levelsDirectory = defaultLevelsDirectory());
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    const std::optional<std::string>& error() const { return m_error; }
    int levelCount() const;
    /// The K-th level (1-based), or null.
    const LevelData* level(int k) const;
    /// The build index of the level map: the last screen, right after the levels.
    int mapIndex() const { return levelCount() + 1; }

    /// Installs the build list and loads the first screen: the start screen, or build index K (a
    /// level, or the level map at `mapIndex()`) with the framework menu off. Binds the game's static
    /// stores to the engine's preferences.
    GameSession::Setup setup();

private:
    struct Levels;
    std::unique_ptr<Levels> m_levels;
    std::optional<std::string> m_error;
    bool m_bound = false;
};

} // namespace pirrowick::app
