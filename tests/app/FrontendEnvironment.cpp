#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The front-end tests need no display and no sound device: SDL renders off screen and plays into a
// dummy audio driver. Set before any test touches SDL.
class FrontendEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new FrontendEnvironment);

} // namespace

