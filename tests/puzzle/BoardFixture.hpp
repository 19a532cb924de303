/*
 * Builds a running game around a few hand-written levels, so that puzzle tests can tap poles,
 * press buttons and check the outcome. A Board installs the screens, loads one and hands out the
 * poles and managers in it. Time is stepped by the frame driver in fixed steps, so tests can check
 * a delay to the exact frame. The managers, the save binding, vibration and the ad hook are static
 * state, which the constructor sets up and the destructor clears; two Boards alive at once would
 * disturb each other.
 */
#pragma once

#include "backend/EncryptedSave.hpp"
#include "game/GameBuildList.hpp"
#include "game/LevelScreenBuilder.hpp"
#include "platform/Audio.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/Haptics.hpp"
#include "platform/Log.hpp"
#include "platform/Screens.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "puzzle/GameManager.hpp"
#include "puzzle/GameuUIController.hpp"
#include "puzzle/HapticFeedbackController.hpp"
#include "puzzle/LevelManager.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/RewardedAdHook.hpp"
#include "puzzle/Ring_Movement.hpp"
#include "puzzle/SoundManager.hpp"
#include "puzzle/TransferData.hpp"
#include "puzzle/Vibration.hpp"
#include "puzzle/rules/LevelData.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pirrowick::testing {

/// A level from rows of colour names, bottom to top.
inline LevelData makeLevel(std::vector<std::vector<ColourEnum>> poles, int colours, int capacity = 4, int extraPole = 0) {
    LevelData level;
    level.capacity = capacity;
    level.colours = colours;
    level.poles = std::move(poles);
    level.extraPole = extraPole;
    return level;
}

/// One level screen (build index 1 of start, levels, map) on in-memory preferences, stepped by a
/// frame driver at 1/120 s, menu off, logs captured.
class Board {
public:
    static constexpr double kDt = 1.0 / 120.0;

    // Static state is cleared before anything is built, and the preferences are in place before
    // the screen loads, so its objects find the stored values. Pass `shared` to seed values such
    // as "levelnumber" beforehand; the Board does not own it, so it must outlive the Board.
    explicit Board(std::vector<LevelData> levels, engine::MemoryPreferences* shared = nullptr, int loadIndex = 1)
        : prefs(shared != nullptr ? shared : &m_ownPrefs), capture(true) {
        GameuUIController::resetStatics();
        Vibration::reset();
        RewardedAdHook::uninstall();
        EncryptedSave::bind(prefs);
        engine = std::make_unique<engine::Engine>();
        engine->setPreferences(prefs);
        GameBuildList::install(*engine, std::move(levels));
        engine->screens().load(loadIndex);
        if (GameuUIController::instance != nullptr) {
            GameuUIController::instance->SetMenu(false);
        }
        driver = std::make_unique<engine::FrameDriver>(*engine, kDt);
    }
    explicit Board(const LevelData& level) : Board(std::vector<LevelData>{level}) {}

    ~Board() {
        // The driver holds a reference to the engine and so goes first. The engine goes next,
        // while the preferences and the save binding it may use are still there.
        driver.reset();
        engine.reset();
        GameuUIController::resetStatics();
        Vibration::reset();
        RewardedAdHook::uninstall();
        HapticFeedbackController::attach(nullptr);
        EncryptedSave::reset();
    }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    PoleScript& pole(int index) {
        // Inactive objects are searched too, because a pole may be switched off, as the extra pole
        // is until it is called in.
        engine::GameObject* object = engine->scene().findIncludingInactive(LevelScreenBuilder::poleName(index));
        EXPECT_NE(object, nullptr);
        return *object->getComponent<PoleScript>();
    }
    PoleScript& extraPole() {
        return *engine->scene().findIncludingInactive(LevelScreenBuilder::kExtraPoleName)->getComponent<PoleScript>();
    }
    GameManager& round() { return *GameManager::instance; }
    LevelManager& level() { return *LevelManager::instance; }
    SoundManager& sound() { return *SoundManager::instance; }
    TransferData& stack() { return *TransferData::instance; }

    /// Taps a pole (one frame runs).
    void tap(PoleScript& target) { driver->tap(target.gameObject()); }
    void tap(int index) { tap(pole(index)); }
    void press(engine::Button& button) { driver->pressButton(button); }
    void frames(int count) { driver->stepFrames(count); }
    /// Frames covering `seconds` at 1/120 s (rounded to the nearest frame).
    static int framesFor(double seconds) { return static_cast<int>(std::lround(seconds / kDt)); }
    // For example, 0.45 s is 54 frames and 0.05 s is 6. Rounding matters because the division can
    // land just below the whole number, where plain truncation would lose a frame.
    void seconds(double s) { frames(framesFor(s)); }
    double now() const { return engine->time().time(); }

    std::vector<ColourEnum> colours(PoleScript& target) const {
        std::vector<ColourEnum> out;
        for (const auto& ring : target.Rings) {
            out.push_back(ring->Colour);
        }
        return out;
    }
    std::vector<std::int64_t> vibrations() const { return engine->haptics().oneShotDurations(); }
    std::vector<std::string> clips() const { return engine->audio().playedClips(); }
    bool winShowing() { return round().WinningCanvas->activeSelf(); }

    // Declared before `prefs` and `engine`, so it exists when the constructor takes its address.
    engine::MemoryPreferences m_ownPrefs;
    engine::MemoryPreferences* prefs;
    engine::LogCapture capture;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::FrameDriver> driver;
};

} // namespace pirrowick::testing
