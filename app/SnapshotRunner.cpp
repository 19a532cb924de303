#include "SnapshotRunner.hpp"

#include <iostream>

#include "FrameRenderer.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/prefs/MemoryPreferences.hpp"

namespace pirrowick::app {

int SnapshotRunner::run(const AppOptions& options, const GameSession::Setup& setup) {
    GameSession session(std::make_unique<engine::MemoryPreferences>(), options.width, options.height);
    if (!session.start(setup, StartPoint{options.level})) {
        std::cerr << "pirrowick: there is no level " << options.level.value_or(0) << " in the build\n";
        return 2;
    }
    engine::FrameDriver driver(session.engine(), kFrameSec);
    for (long frame = 0; frame < options.frames; ++frame) {
        driver.step();
    }
    FrameRenderer renderer(nullptr, nullptr, 1.0f);
    renderer.render(session.engine(), options.width, options.height, static_cast<float>(kFrameSec));
    if (!renderer.picture().save(*options.snapshotPath)) {
        std::cerr << "pirrowick: cannot write " << *options.snapshotPath << "\n";
        return 1;
    }
    return 0;
}

} // namespace pirrowick::app
