/*
 * Turns a script file into timed actions for one level, stopping at the first failure to open,
 * parse or check it; the actions are then empty and the error starts with the path.
 */
#include "TapScript.hpp"

#include <fstream>

#include "replay/ReplayRunner.hpp"
#include "replay/ReplayScript.hpp"

namespace pirrowick::app {

TapScript::Loaded TapScript::load(const std::string& path, const LevelData& level) {
    Loaded loaded;
    std::ifstream in(path);
    if (!in) {
        loaded.error = path + ": cannot be read";
        return loaded;
    }
    const ReplayScript::Result script = ReplayScript::parse(in);
    if (script.error) {
        loaded.error = path + ": " + *script.error;
        return loaded;
    }
    if (const auto bad = ReplayRunner::check(level, script.commands)) {
        loaded.error = path + ": " + *bad;
        return loaded;
    }
    for (const ReplayCommand& command : script.commands) {
        // The command is copied because the parsed script ends with this call, but the level is
        // held by reference and must outlive the actions.
        loaded.actions.push_back({command.atSec,
                                  [command, &level](engine::FrameDriver& driver) {
                                      return ReplayRunner::deliver(driver, level, command);
                                  },
                                  command.action == ReplayAction::Tap});
    }
    return loaded;
}

} // namespace pirrowick::app
