/*
 * Picks a build index from the stored level on awaking, then watches an asynchronous load until it
 * ends.
 */
#include "puzzle/StartScreen.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/Engine.hpp"
#include "platform/Preferences.hpp"
#include "platform/Screens.hpp"
#include "platform/TaskWaits.hpp"
#include "puzzle/LevelChaining.hpp"

namespace pirrowick {

void StartScreen::awake() {
    const int level = engine().preferences().getInt("level", 1);
    engine::Random& random = engine().random();
    _sceneToLoad = LevelChaining::start(level, engine().screens().count(),
                                        [&random](int lo, int hi) { return random.range(lo, hi); });
    // The task reads `_sceneToLoad`, so the index has to be set first. A repeated call loads that
    // same index without a new draw.
    LoadSceneAsync();
}

void StartScreen::LoadSceneAsync() { startTask(loadScene()); }

engine::Task StartScreen::loadScene() {
    const engine::AsyncOperation loading = engine().screens().loadAsync(_sceneToLoad);
    // Failure also ends the loop; otherwise the task would poll every frame for good.
    while (!loading.isDone() && !loading.failed()) {
        co_await engine::NextFrame{};
    }
}

} // namespace pirrowick
