#pragma once

#include "replay/ReplayScript.hpp"
#include "puzzle/rules/LevelData.hpp"

#include <optional>
#include <string>
#include <vector>

namespace pirrowick::engine {
class FrameDriver;
class Preferences;
} // namespace pirrowick::engine

namespace pirrowick {

/// What a replay ends with.
struct ReplayOutcome {
    std::vector<std::vector<std::string>> poles; ///< each pole's rings bottom to top, by current colour
    std::vector<int> completed;                  ///< pole indices in completion order
    bool won = false;                            ///< the win screen is showing
    std::optional<double> winScreenAt;           ///< game time when it appeared
    std::vector<std::string> log;                ///< the lines the game logged, in order
    int newPoleCount = 0;                        ///< stored free power-up uses after the run
    int level = 0;                               ///< stored "level" after the run
    int levelnumber = 0;                         ///< stored "levelnumber" after the run

    /// The outcome as one JSON object (keys in the order above).
    std::string toJson() const;
};

/// Plays a level by script, headless, through the real level screen the game builds.
///
/// The level is built as build index 1 of a build holding the start screen, this level and the level
/// map, with the framework menu switched off (as if the player had pressed play). Time 0 is the
/// loading of the level; the frame driver steps `deltaSec` frames. A command at time t is delivered
/// in the first frame whose game time reaches t: a tap goes through the camera and the colliders to
/// the pole (a tap that reaches nothing does nothing), `undo` presses the undo button, `newpole`
/// the power-up button. A tap is released in the frame after it, so an action due in that frame
/// waits one frame. The run ends `settleSec` after the last command.
class ReplayRunner final {
public:
    struct Options {
        double deltaSec = 1.0 / 120.0;
        double settleSec = 10.0;
    };

    /// Pole indices a script may tap: the file's poles, then the extra pole when the level has one.
    static int tappablePoles(const LevelData& level);

    /// Checks the commands against the level: an error naming the line, or none.
    static std::optional<std::string> check(const LevelData& level, const std::vector<ReplayCommand>& commands);

    /// Delivers one command to the level screen the driver's engine shows, running the frame that
    /// delivers it; false (and no frame run) when it reached nothing. Shared with the front end's
    /// snapshot mode.
    static bool deliver(engine::FrameDriver& driver, const LevelData& level, const ReplayCommand& command);

    /// Runs the replay on `preferences` (a fresh install's state when they are empty).
    static ReplayOutcome run(const LevelData& level, const std::vector<ReplayCommand>& commands,
                             engine::Preferences& preferences, const Options& options);
};

} // namespace pirrowick
