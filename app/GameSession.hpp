#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/Engine.hpp"

namespace pirrowick::engine {
class Preferences;
}

namespace pirrowick::app {

/// Where a run begins.
struct StartPoint {
    /// None: the start screen, as a player starts. K: the K-th level of the build list, with the
    /// framework menu off (as the replay tool plays).
    std::optional<int> level;
};

/// One run of the game: the preferences, the engine and the screens the game builds.
///
/// The window keeps the player's preferences on disk; snapshots and tests use fresh ones in
/// memory. `Setup` fills the engine's build list and loads the first screen; the game's own setup
/// is `GameSession::gameSetup()`, tests may pass a scene of their own.
class GameSession final {
public:
    using Setup = std::function<void(engine::Engine&, const StartPoint&)>;

    /// `screenWidth` × `screenHeight`: the engine's screen size (a window's logical size).
    GameSession(std::unique_ptr<engine::Preferences> preferences, int screenWidth, int screenHeight);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Builds the first screen. False, with the reason logged, when the start point does not exist.
    bool start(const Setup& setup, const StartPoint& start);

    engine::Engine& engine() { return *m_engine; }
    engine::Preferences& preferences() { return *m_preferences; }
    void setScreenSize(int width, int height);

private:
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<engine::Engine> m_engine;
};

} // namespace pirrowick::app
