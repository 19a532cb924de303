#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "PngImage.hpp"
#include "Subprocess.hpp"
#include "XvfbServer.hpp"

namespace pirrowick::app {
namespace {

namespace fs = std::filesystem;
using testing_support::runProgram;

/// The `pirrowick` program itself, as a player or a script starts it.
class ExecutableTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("pirrowick-exe-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(ExecutableTest, RealWindowUnderXvfbRunsAndQuitsCleanly) {
    if (!testing_support::XvfbServer::program()) {
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): the real-window test cannot run";
    }
    testing_support::XvfbServer xvfb(1280, 720);
    ASSERT_FALSE(xvfb.display().empty()) << xvfb.error();
    // Four seconds at the game's 120 frames per second, with the player's data in a fresh folder.
    const auto run = runProgram({PIRROWICK_EXECUTABLE, "--quit-after-frames", "480"},
                                {{"DISPLAY", xvfb.display()},
                                 {"SDL_VIDEODRIVER", "x11"},
                                 {"SDL_AUDIODRIVER", "dummy"},
                                 {"XDG_DATA_HOME", m_dir.string()},
                                 {"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_TRUE(fs::exists(m_dir / "pirrowick" / "preferences.db")) << "the player's preferences are kept";
}

TEST_F(ExecutableTest, SnapshotNeedsNoDisplayAndRefusesBadInput) {
    const fs::path shot = m_dir / "level.png";
    const std::map<std::string, std::string> noDisplay = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    const auto ok = runProgram({PIRROWICK_EXECUTABLE, "--snapshot", shot.string(), "--frames", "30", "--level", "3"},
                               noDisplay);
    ASSERT_EQ(ok.exitStatus, 0) << ok.errorOutput;
    const auto image = PngImage::load(shot.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);

    const fs::path script = m_dir / "bad.txt";
    std::ofstream(script) << "0.5 tap 0\n1.0 jump 2\n";
    const auto badScript = runProgram({PIRROWICK_EXECUTABLE, "--snapshot", (m_dir / "x.png").string(), "--frames",
                                       "10", "--level", "2", "--script", script.string()},
                                      noDisplay);
    EXPECT_EQ(badScript.exitStatus, 2);
    EXPECT_NE(badScript.errorOutput.find("line 2"), std::string::npos) << badScript.errorOutput;
    EXPECT_FALSE(fs::exists(m_dir / "x.png"));

    const auto noLevel = runProgram({PIRROWICK_EXECUTABLE, "--snapshot", (m_dir / "y.png").string(), "--frames", "1",
                                     "--level", "100000"},
                                    noDisplay);
    EXPECT_EQ(noLevel.exitStatus, 2);
    EXPECT_NE(noLevel.errorOutput.find("no level 100000"), std::string::npos) << noLevel.errorOutput;

    const auto badOption = runProgram({PIRROWICK_EXECUTABLE, "--frames", "3"}, noDisplay);
    EXPECT_EQ(badOption.exitStatus, 2);
    EXPECT_NE(badOption.errorOutput.find("usage:"), std::string::npos);
}

} // namespace
} // namespace pirrowick::app
