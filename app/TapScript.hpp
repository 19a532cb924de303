#pragma once

#include <optional>
#include <string>
#include <vector>

#include "SnapshotRunner.hpp"

namespace pirrowick {
struct LevelData;
}

namespace pirrowick::app {

/// A tap script in the replay tool's format (`<seconds> tap <pole>`, `<seconds> undo`,
/// `<seconds> newpole`), read with the replay tool's own reader and turned into timed actions on
/// the level screen: a tap goes to the pole through the camera and colliders, `undo` and
/// `newpole` press their buttons.
class TapScript final {
public:
    struct Loaded {
        std::vector<TimedAction> actions;
        std::optional<std::string> error; ///< names the file and line
    };

    /// Reads and checks a script against the level it is played on.
    static Loaded load(const std::string& path, const LevelData& level);
};

} // namespace pirrowick::app
