/*
 * Plays scripted actions against a fresh game session with in-memory preferences, one fixed step
 * at a time, and saves a single picture at the end. Each pass of the loop accounts for one frame,
 * run either by an action's deliver or by the driver's own step. Drawing waits until the frame
 * count has reached options.frames.
 */
#include "SnapshotRunner.hpp"

#include <iostream>

#include "FrameRenderer.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/prefs/MemoryPreferences.hpp"

namespace pirrowick::app {

int SnapshotRunner::run(const AppOptions& options, const GameSession::Setup& setup,
                        const std::vector<TimedAction>& actions,
                        const std::function<void(engine::Engine&)>& inspect) {
    GameSession session(std::make_unique<engine::MemoryPreferences>(), options.width, options.height);
    if (!session.start(setup, StartPoint{options.level})) {
        std::cerr << "pirrowick: nothing to show: ";
        if (options.level) {
            std::cerr << "there is no level " << *options.level << " in the build\n";
        } else {
            std::cerr << "the game has no start screen\n";
        }
        return 2;
    }
    engine::Engine& engine = session.engine();
    engine::FrameDriver driver(engine, kFrameSec);
    const double epsilon = engine::Time::kEpsilonSec;
    std::size_t next = 0;
    std::int64_t releaseFrame = -1;
    bool pointerSeen = false; // no mouse in a snapshot: the pointer is there once a scripted action put it
    while (engine.time().frameCount() < options.frames) {
        // The test looks one step ahead, because the frame about to run ends at time() +
        // kFrameSec: an action at 0.5 s goes out when time() is 59/120 s. The epsilon absorbs
        // floating-point rounding. One action goes out per pass, so two with the same time land in
        // successive frames.
        const bool due = next < actions.size() && engine.time().time() + kFrameSec >= actions[next].atSec - epsilon &&
                         engine.time().frameCount() != releaseFrame;
        if (due) {
            const bool delivered = actions[next].deliver(driver);
            pointerSeen = pointerSeen || delivered;
            if (!delivered) {
                driver.step(); // it reached nothing: its frame runs all the same
            } else if (actions[next].releasesNextFrame) {
                // The count now names the frame that carries the release, so the next pass takes
                // the plain step even if another action is already due.
                releaseFrame = engine.time().frameCount();
            }
            ++next;
        } else {
            driver.step();
        }
    }
    if (inspect) {
        inspect(engine);
    }
    FrameRenderer renderer(nullptr, nullptr, 1.0f);
    renderer.ui().setPointerPresent(pointerSeen);
    renderer.render(engine, options.width, options.height, static_cast<float>(kFrameSec));
    if (!renderer.picture().save(*options.snapshotPath)) {
        std::cerr << "pirrowick: cannot write " << *options.snapshotPath << "\n";
        return 1;
    }
    return 0;
}

} // namespace pirrowick::app
