/*
 * Loads the level map by its place at the end of the build list, after a win also advancing the
 * stored progress.
 */
#include "game/GameNavigation.hpp"

#include "platform/Engine.hpp"
#include "platform/Preferences.hpp"
#include "platform/Screens.hpp"
#include "puzzle/Vibration.hpp"

namespace pirrowick {

namespace {

constexpr int kButtonVibrationMs = 30;

} // namespace

void GameNavigation::openLevelMap(engine::Engine& engine) {
    engine.screens().load(engine.screens().count() - 1);
    Vibration::Vibrate(kButtonVibrationMs);
}

void GameNavigation::openLevelMapAfterWin(engine::Engine& engine) {
    engine::Preferences& prefs = engine.preferences();
    // Missing counters read as 1, so the first win stores 2; saving precedes the screen change.
    prefs.setInt("level", prefs.getInt("level", 1) + 1);
    prefs.setInt("levelnumber", prefs.getInt("levelnumber", 1) + 1);
    prefs.save();
    openLevelMap(engine);
}

} // namespace pirrowick
