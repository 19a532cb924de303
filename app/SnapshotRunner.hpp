#pragma once

#include <functional>
#include <vector>

#include "AppOptions.hpp"
#include "GameSession.hpp"

namespace pirrowick::engine {
class FrameDriver;
}

namespace pirrowick::app {

/// Something the player does at a moment of game time: it runs the frame that delivers it and
/// returns whether it reached anything (when not, the caller runs that frame itself).
struct TimedAction {
    double atSec = 0.0;
    std::function<bool(engine::FrameDriver&)> deliver;
    /// A tap: its release takes the frame after it, so the next action waits one frame more.
    bool releasesNextFrame = false;
};

/// The snapshot mode: runs the game off screen for a number of frames of 1/120 s and writes what
/// a player would then see as a PNG. Needs no display and no sound device.
class SnapshotRunner final {
public:
    static constexpr double kFrameSec = 1.0 / 120.0;

    /// Runs `options.frames` frames from the start point, delivering each action in the first frame
    /// whose game time reaches its time (as the replay tool does), then draws the last frame.
    /// Returns the process exit status: 0 written, 1 when the picture cannot be written, 2 when the
    /// start point does not exist (the reason is on standard error).
    /// `inspect`, when given, sees the engine after the last frame, before it is drawn.
    static int run(const AppOptions& options, const GameSession::Setup& setup,
                   const std::vector<TimedAction>& actions = {},
                   const std::function<void(engine::Engine&)>& inspect = {});
};

} // namespace pirrowick::app
