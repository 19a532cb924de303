#pragma once

#include "AppOptions.hpp"
#include "GameSession.hpp"

namespace pirrowick::app {

/// The game in a desktop window: a resizable window (high-DPI aware), the engine's frames at the
/// frame rate the game asks for, mouse and touch as the engine's pointer and touches, the UI drawn
/// every frame and the game's sounds played.
class GameWindow final {
public:
    /// Runs until the window is closed, the game quits, or `--quit-after-frames` frames have run.
    /// Returns the process exit status: 0 after a clean end, 1 when no window can be opened.
    static int run(const AppOptions& options, const GameSession::Setup& setup);
};

} // namespace pirrowick::app
