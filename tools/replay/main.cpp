// pirrowick-replay LEVEL.json [--dt SECONDS] [--settle SECONDS] [--prefs FILE] < commands
//
// Plays a level headless by a script read from standard input and prints the outcome as one JSON
// object. Bad arguments, files or commands: an error on standard error, exit status 2.
#include "platform/prefs/MemoryPreferences.hpp"
#include "platform/prefs/SqlitePreferences.hpp"
#include "puzzle/rules/LevelFile.hpp"
#include "replay/ReplayRunner.hpp"
#include "replay/ReplayScript.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kUsageError = 2;

// Hands back the exit status so that main can report and leave in one statement, `return
// fail(...)`.
int fail(const std::string& message) {
    std::cerr << "pirrowick-replay: " << message << "\n";
    return kUsageError;
}

/// Seconds from an option's text: a finite number, above zero (or zero too, when `zeroAllowed`).
std::optional<double> seconds(const std::string& text, bool zeroAllowed) {
    // strtod sets errno on a range error but does not reset it on success, so it is cleared first.
    // `end` must reach the end of the text: "0.5s" stops at the s and is refused.
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) ||
        value < 0.0 || (value == 0.0 && !zeroAllowed)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Works in stages, each returning on failure: arguments, level file, script, script against level,
// then the run. The preferences are opened only once the input has passed, so a refused script
// never gets as far as the preferences file. Standard output receives the JSON only after the run
// has finished.
int main(int argc, char** argv) {
    using namespace pirrowick;
    std::optional<std::string> levelPath;
    std::optional<std::string> prefsPath;
    ReplayRunner::Options options;
    // Arguments are taken left to right: a repeated option keeps its last value, and a bad
    // argument before `--help` is reported instead of the usage text.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--dt" || arg == "--settle" || arg == "--prefs") {
            if (i + 1 >= argc) {
                return fail(arg + " needs a value");
            }
            // Advancing `i` here consumes the value, so it is not examined as an option itself:
            // `--prefs --dt` names a preferences file called "--dt".
            const std::string value = argv[++i];
            if (arg == "--prefs") {
                prefsPath = value;
                continue;
            }
            const bool isDelta = arg == "--dt";
            // Zero is refused for the frame step, as frames of no length would never move game
            // time forward. `--settle 0` is accepted and ends the run without extra time after the
            // last command.
            const std::optional<double> parsed = seconds(value, !isDelta);
            if (!parsed) {
                return fail(arg + " needs " + (isDelta ? "a positive" : "a non-negative") + " number of seconds, not \"" +
                            value + "\"");
            }
            (isDelta ? options.deltaSec : options.settleSec) = *parsed;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << "usage: pirrowick-replay LEVEL.json [--dt SECONDS] [--settle SECONDS] [--prefs FILE]"
                         " < commands\n";
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return fail("unknown option " + arg);
        } else if (levelPath) {
            return fail("only one level file, please (got " + *levelPath + " and " + arg + ")");
        } else {
            levelPath = arg;
        }
    }
    if (!levelPath) {
        return fail("usage: pirrowick-replay LEVEL.json [--dt SECONDS] [--settle SECONDS] [--prefs FILE] < commands");
    }
    LevelFile::Result level = LevelFile::load(*levelPath);
    // Reading `*level.error` relies on the loader setting an error whenever it returns no level.
    if (!level.level) {
        return fail(*level.error);
    }
    const ReplayScript::Result script = ReplayScript::parse(std::cin);
    if (script.error) {
        return fail("standard input " + *script.error);
    }
    if (const auto bad = ReplayRunner::check(*level.level, script.commands)) {
        return fail("standard input " + *bad);
    }
    // Held through the base type so that the run takes either store the same way. It is owned here
    // because the run only borrows it by reference, and it must outlive that call.
    std::unique_ptr<engine::Preferences> preferences;
    if (prefsPath) {
        preferences = std::make_unique<engine::SqlitePreferences>(*prefsPath);
    } else {
        preferences = std::make_unique<engine::MemoryPreferences>();
    }
    const ReplayOutcome outcome = ReplayRunner::run(*level.level, script.commands, *preferences, options);
    std::cout << outcome.toJson() << "\n";
    return 0;
}
