#pragma once

#include "AppOptions.hpp"
#include "GameSession.hpp"

namespace pirrowick::app {

/// The snapshot mode: runs the game off screen for a number of frames of 1/120 s and writes what
/// a player would then see as a PNG. Needs no display and no sound device.
class SnapshotRunner final {
public:
    static constexpr double kFrameSec = 1.0 / 120.0;

    /// Returns the process exit status: 0 written, 1 when the picture cannot be written, 2 for a
    /// bad level or script (the reason is on standard error).
    static int run(const AppOptions& options, const GameSession::Setup& setup);
};

} // namespace pirrowick::app
