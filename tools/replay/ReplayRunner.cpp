/*
 * Plays a list of timed commands against a real game engine, frame by frame, and reports the state
 * the game ends in. A run installs the one level, loads its screen, steps the clock up to each
 * command, delivers it as a tap or button press, lets the game settle, then reads poles, progress
 * and log into the outcome. The game keeps singletons and static stores, so a guard resets them
 * around the run. Checking the commands against the level is a separate call that run does not
 * make itself.
 */
#include "replay/ReplayRunner.hpp"

#include "backend/EncryptedSave.hpp"
#include "game/GameBuildList.hpp"
#include "game/LevelScreenBuilder.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Preferences.hpp"
#include "platform/Screens.hpp"
#include "puzzle/GameManager.hpp"
#include "puzzle/GameuUIController.hpp"
#include "puzzle/HapticFeedbackController.hpp"
#include "puzzle/LevelManager.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/Ring_Movement.hpp"
#include "puzzle/SoundManager.hpp"
#include "puzzle/Vibration.hpp"

#include <nlohmann/json.hpp>

namespace pirrowick {

using engine::GameObject;

namespace {

constexpr int kLevelBuildIndex = 1;

/// Resets the process-wide state of the game's static stores before and after a run.
struct StaticsGuard {
    // Binds the save store to the caller's preferences, which must therefore outlive the guard.
    explicit StaticsGuard(engine::Preferences& preferences) {
        GameuUIController::resetStatics();
        Vibration::reset();
        EncryptedSave::bind(&preferences);
    }
    ~StaticsGuard() {
        GameuUIController::resetStatics();
        Vibration::reset();
        HapticFeedbackController::attach(nullptr);
        EncryptedSave::reset();
    }
    // A copy would run the destructor a second time and reset the stores while a run is still
    // using them.
    StaticsGuard(const StaticsGuard&) = delete;
    StaticsGuard& operator=(const StaticsGuard&) = delete;
};

// Indices below the pole count name ordinary poles, and anything else resolves to the extra pole:
// with 5 poles, 0 to 4 are ordinary and 5 is the extra one. Inactive objects are found too, so
// callers must test for activity themselves.
GameObject* poleObject(engine::Engine& engine, const LevelData& level, int index) {
    const int count = static_cast<int>(level.poles.size());
    const std::string name = index < count ? LevelScreenBuilder::poleName(index) : LevelScreenBuilder::kExtraPoleName;
    return engine.scene().findIncludingInactive(name);
}

bool winShowing() {
    const GameManager* gm = GameManager::instance;
    return gm != nullptr && gm->WinningCanvas && gm->WinningCanvas->activeInHierarchy();
}

} // namespace

// The extra pole counts even before it is brought into play, and takes the index just after the
// ordinary poles.
int ReplayRunner::tappablePoles(const LevelData& level) {
    return static_cast<int>(level.poles.size()) + (level.extraPole > 0 ? 1 : 0);
}

// Reports the first tap beyond the level's poles, or nullopt. With 5 poles and an extra one the
// limit is 6, so pole 6 is refused with "0 to 5". A tap on an extra pole that is still inactive
// passes here and is left for deliver to turn down.
std::optional<std::string> ReplayRunner::check(const LevelData& level, const std::vector<ReplayCommand>& commands) {
    const int limit = tappablePoles(level);
    for (const ReplayCommand& command : commands) {
        if (command.action == ReplayAction::Tap && command.pole >= limit) {
            return "line " + std::to_string(command.line) + ": pole " + std::to_string(command.pole) +
                   " does not exist (the level has " + std::to_string(limit) + " poles, 0 to " +
                   std::to_string(limit - 1) + ")";
        }
    }
    return std::nullopt;
}

// Returns false when the action has no target, such as an inactive pole or a missing button. The
// caller must then run the frame itself.
bool ReplayRunner::deliver(engine::FrameDriver& driver, const LevelData& level, const ReplayCommand& command) {
    engine::Engine& engine = driver.engine();
    switch (command.action) {
    case ReplayAction::Tap:
        if (GameObject* pole = poleObject(engine, level, command.pole); pole != nullptr && pole->activeInHierarchy()) {
            return driver.tap(*pole);
        }
        return false;
    case ReplayAction::Undo:
        return SoundManager::instance != nullptr && SoundManager::instance->ReverseButton &&
               driver.pressButton(*SoundManager::instance->ReverseButton);
    case ReplayAction::NewPole:
        return SoundManager::instance != nullptr && SoundManager::instance->newPoleButton &&
               driver.pressButton(*SoundManager::instance->newPoleButton);
    }
    return false;
}

ReplayOutcome ReplayRunner::run(const LevelData& level, const std::vector<ReplayCommand>& commands,
                                engine::Preferences& preferences, const Options& options) {
    ReplayOutcome outcome;
    // Lives outside the inner block, so it still captures what is logged while the engine and the
    // statics are torn down; the lines are copied only after that.
    engine::LogCapture capture(true);
    {
        // Declared before the engine and so destroyed after it: the statics are reset only once
        // the engine is gone.
        const StaticsGuard statics(preferences);
        engine::Engine engine;
        engine.setPreferences(&preferences);
        GameBuildList::install(engine, {level});
        engine.screens().load(kLevelBuildIndex);
        if (GameuUIController::instance != nullptr) {
            GameuUIController::instance->SetMenu(false);
        }
        engine::FrameDriver driver(engine, options.deltaSec);
        const double epsilon = engine::Time::kEpsilonSec;

        // Called after each frame, but only the first sighting of the win screen sets the time.
        auto observe = [&] {
            if (!outcome.winScreenAt && winShowing()) {
                outcome.winScreenAt = engine.time().time();
            }
        };
        // Stops one frame short, so that the command's own frame lands on its time. With a delta
        // of 0.02 and a command at 0.10, stepping ends at 0.08. The epsilon keeps rounding error
        // from adding a frame, and a time already reached adds none.
        auto stepUntil = [&](double atSec) {
            while (engine.time().time() + options.deltaSec < atSec - epsilon) {
                driver.step();
                observe();
            }
        };

        double lastSec = 0.0;
        std::int64_t tapFrame = -1;
        for (const ReplayCommand& command : commands) {
            stepUntil(command.atSec);
            // True when no frame has run since the last tap, as with two taps at the same time.
            // The extra step lets the first be released before the next begins.
            if (engine.time().frameCount() == tapFrame) {
                driver.step(); // a tap's release takes the frame after it
                observe();
            }
            lastSec = command.atSec;
            const bool delivered = deliver(driver, level, command);
            if (delivered && command.action == ReplayAction::Tap) {
                tapFrame = engine.time().frameCount();
            }
            if (!delivered) {
                driver.step(); // the action reached nothing: its frame runs all the same
            }
            observe();
        }
        // Settling is counted from the last command's scheduled time, or from 0 when there are no
        // commands.
        while (engine.time().time() < lastSec + options.settleSec - epsilon) {
            driver.step();
            observe();
        }

        for (int i = 0; i < tappablePoles(level); ++i) {
            GameObject* object = poleObject(engine, level, i);
            const PoleScript* pole = object != nullptr ? object->getComponent<PoleScript>() : nullptr;
            // An extra pole that is not in play is left out, so the result has one more entry only
            // when that pole is active.
            if (pole == nullptr || (i >= static_cast<int>(level.poles.size()) && !object->activeInHierarchy())) {
                continue;
            }
            std::vector<std::string> rings;
            for (const auto& ring : pole->Rings) {
                rings.emplace_back(ring ? colourName(ring->Colour) : "?");
            }
            outcome.poles.push_back(std::move(rings));
        }
        if (const GameManager* gm = GameManager::instance) {
            // Keeps the order of FinishedPoleList, not pole order, and looks only at ordinary
            // poles, so a finished extra pole is not listed.
            for (const auto& done : gm->FinishedPoleList) {
                for (int i = 0; i < static_cast<int>(level.poles.size()); ++i) {
                    if (done && &done->gameObject() == poleObject(engine, level, i)) {
                        outcome.completed.push_back(i);
                    }
                }
            }
        }
        // Read at the end, so it can be false although winScreenAt holds a time, if the screen has
        // closed since.
        outcome.won = winShowing();
        // Each value falls back to 1 when the key has not been stored.
        outcome.newPoleCount = preferences.getInt("NewPole", 1);
        outcome.level = preferences.getInt("level", 1);
        outcome.levelnumber = preferences.getInt("levelnumber", 1);
    }
    outcome.log = capture.lines();
    return outcome;
}

std::string ReplayOutcome::toJson() const {
    // The ordered type keeps keys in insertion order, so equal outcomes give identical text. A run
    // without a win screen writes null for its time.
    nlohmann::ordered_json out;
    out["poles"] = poles;
    out["completed"] = completed;
    out["won"] = won;
    out["winScreenAt"] = winScreenAt ? nlohmann::ordered_json(*winScreenAt) : nlohmann::ordered_json(nullptr);
    out["log"] = log;
    out["newPoleCount"] = newPoleCount;
    out["level"] = level;
    out["levelnumber"] = levelnumber;
    return out.dump();
}

} // namespace pirrowick
