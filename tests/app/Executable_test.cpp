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
    // Four seconds at the game's 120 frames per second, with the player's data in a fresh folder;
    // then runs forced onto the GPU renderer and onto the software rasteriser. The X, D-Bus
    // and GL libraries keep allocations to the end on purpose: no leak report for them.
    const std::map<std::string, std::string> environment = {{"DISPLAY", xvfb.display()},
                                                            {"SDL_VIDEODRIVER", "x11"},
                                                            {"SDL_AUDIODRIVER", "dummy"},
                                                            {"XDG_DATA_HOME", m_dir.string()},
                                                            {"ASAN_OPTIONS", "detect_leaks=0"}};
    const auto run = runProgram({PIRROWICK_EXECUTABLE, "--quit-after-frames", "480"}, environment);
    EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
    // Xvfb has no graphics card: OpenGL there is a CPU rasteriser, so the game draws with its own;
    // --gpu still reaches the GPU renderer.
    EXPECT_NE(run.errorOutput.find("frontend: drawing in software"), std::string::npos) << run.errorOutput;
    const auto gpu = runProgram({PIRROWICK_EXECUTABLE, "--gpu", "--quit-after-frames", "120"}, environment);
    EXPECT_EQ(gpu.exitStatus, 0) << gpu.errorOutput;
    EXPECT_EQ(gpu.errorOutput.find("a CPU rasteriser; drawing in software"), std::string::npos) << gpu.errorOutput;
    EXPECT_TRUE(fs::exists(m_dir / "pirrowick" / "preferences.db")) << "the player's preferences are kept";
    const auto software = runProgram({PIRROWICK_EXECUTABLE, "--software", "--quit-after-frames", "120"}, environment);
    EXPECT_EQ(software.exitStatus, 0) << software.errorOutput;
}

TEST_F(ExecutableTest, WindowWithoutADisplaySaysSoAndFails) {
    for (const std::string& display : {std::string(), std::string(":987654")}) {
        const auto run = runProgram({PIRROWICK_EXECUTABLE, "--quit-after-frames", "10"},
                                    {{"DISPLAY", display},
                                     {"WAYLAND_DISPLAY", ""},
                                     {"SDL_VIDEODRIVER", ""},
                                     {"SDL_AUDIODRIVER", "dummy"},
                                     {"XDG_DATA_HOME", m_dir.string()}});
        EXPECT_EQ(run.exitStatus, 1) << display;
        EXPECT_NE(run.errorOutput.find("no desktop display"), std::string::npos) << run.errorOutput;
    }
}

TEST_F(ExecutableTest, MalformedBackEndSettingStopsTheWindowBeforeItOpens) {
    // Local play points the game at its back-end through PIRROWICK_* variables; a bad one is named and
    // refused before any window or display is needed.
    const auto run = runProgram({PIRROWICK_EXECUTABLE, "--quit-after-frames", "10"},
                                {{"DISPLAY", ""},
                                 {"WAYLAND_DISPLAY", ""},
                                 {"SDL_AUDIODRIVER", "dummy"},
                                 {"XDG_DATA_HOME", m_dir.string()},
                                 {"PIRROWICK_SERVER_URL_DEVELOPMENT", "http://127.0.0.1:5001/"}});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errorOutput.find("PIRROWICK_SERVER_URL_DEVELOPMENT"), std::string::npos) << run.errorOutput;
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
