/*
 * Turns the command line into one of two runs: a live window, or an off-screen snapshot when a
 * snapshot path is given. Options are parsed first and the game data set up next, and a failure
 * before the runner starts prints its error to stderr and ends with code 2. The runner's own
 * result becomes the exit code. A tap script is loaded only on the snapshot path.
 */
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "AppOptions.hpp"
#include "BackendSettings.hpp"
#include "GameSetup.hpp"
#include "GameWindow.hpp"
#include "SnapshotRunner.hpp"
#include "TapScript.hpp"
#include "platform/Log.hpp"

int main(int argc, char** argv) {
    using namespace pirrowick::app;
    // Starts at argv + 1 so that the parser doesn't take the program's name for an argument.
    const auto parsed = AppOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error) {
        std::cerr << "pirrowick: " << *parsed.error << "\n" << AppOptions::usage();
        return 2;
    }
    const AppOptions& options = parsed.options;
    if (options.help) {
        std::cout << AppOptions::usage();
        return 0;
    }
    GameSetup game;
    if (game.error()) {
        std::cerr << "pirrowick: " << *game.error() << "\n";
        return 2;
    }
    if (!options.snapshotPath) {
        if (const auto error = applyBackendSettings()) {
            std::cerr << "pirrowick: " << *error << "\n";
            return 2;
        }
        return GameWindow::run(options, game.setup());
    }

    // Snapshots draw off screen: no display and no sound device are needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    pirrowick::engine::Log::setConsoleThreshold(pirrowick::engine::LogLevel::Warning);
    std::vector<TimedAction> actions;
    if (options.scriptPath) {
        // Without --level the start screen loads the first level of a fresh install.
        const int played = options.level.value_or(1);
        // Must come before the load below, which dereferences the same pointer.
        if (game.level(played) == nullptr) {
            std::cerr << "pirrowick: a tap script plays a level, and there is no level " << played << " in the build\n";
            return 2;
        }
        auto script = TapScript::load(*options.scriptPath, *game.level(played));
        if (script.error) {
            std::cerr << "pirrowick: " << *script.error << "\n";
            return 2;
        }
        actions = std::move(script.actions);
    }
    return SnapshotRunner::run(options, game.setup(), actions);
}
