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

// A real window pulls in the X, D-Bus and OpenGL libraries, which keep allocations for the whole
// process on purpose; LeakSanitizer would report them. Only those libraries are excused.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libxcb.so\n"
           "leak:libX11.so\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libfontconfig.so\n"
           "leak:libSDL2-2.0.so\n";
}
