/*
 * Runs the snapshot path inside the test process: each test fills an AppOptions, hands
 * SnapshotRunner a setup callback that builds the scene, then checks the returned status and the
 * file on disk. The fixture gives each test a scratch folder named after the process id and
 * removes it afterwards. The scene is a single camera with a chosen background, so the expected
 * pixels follow from that one colour.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PngImage.hpp"
#include "SnapshotRunner.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace pirrowick::app {
namespace {

namespace fs = std::filesystem;

/// A screen of our own: a camera with a known background colour.
GameSession::Setup cameraScene(engine::Color background) {
    // Both lambdas hold their own copy of the colour, because they run after cameraScene has
    // returned.
    return [background](engine::Engine& engine, const StartPoint&) {
        engine.screens().add("Camera", [background](engine::Engine& e) {
            auto& camera = e.scene().createObject("Main Camera").addComponent<engine::Camera>();
            camera.setBackgroundColor(background);
        });
        engine.screens().load(0);
    };
}

class FrontendTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("pirrowick-frontend-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(FrontendTest, SnapshotWritesWhatTheCameraSees) {
    AppOptions options;
    options.snapshotPath = (m_dir / "shot.png").string();
    options.frames = 3;
    options.width = 320;
    options.height = 200;
    ASSERT_EQ(SnapshotRunner::run(options, cameraScene({0.2f, 0.4f, 0.6f, 1.0f})), 0);
    const auto image = PngImage::load(*options.snapshotPath);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 200);
    // The backdrop darkens from top to bottom around the camera's colour.
    const auto top = image->at(160, 2);
    const auto bottom = image->at(160, 197);
    EXPECT_GT(top.b, bottom.b);
    // The bottom is expected at 0.7 of the camera's colour: blue 0.6 × 0.7 × 255 is about 107 and
    // red about 36, each within 12.
    EXPECT_NEAR(bottom.b, 0.6 * 0.7 * 255, 12);
    EXPECT_NEAR(bottom.r, 0.2 * 0.7 * 255, 12);
    EXPECT_GT(top.b, top.r);
}

TEST_F(FrontendTest, SnapshotOfAMissingScreenOrUnwritableFileFails) {
    AppOptions options;
    options.snapshotPath = (m_dir / "no-such-dir" / "shot.png").string();
    options.frames = 1;
    options.width = 64;
    options.height = 64;
    engine::LogCapture quiet(true);
    EXPECT_EQ(SnapshotRunner::run(options, cameraScene({1, 0, 0, 1})), 1);
    EXPECT_FALSE(fs::exists(*options.snapshotPath));
    // A setup that loads no screen must give 2, distinct from the 1 for a file that cannot be
    // written.
    const GameSession::Setup nothing = [](engine::Engine&, const StartPoint&) {};
    options.snapshotPath = (m_dir / "shot.png").string();
    EXPECT_EQ(SnapshotRunner::run(options, nothing), 2);
}

} // namespace
} // namespace pirrowick::app
