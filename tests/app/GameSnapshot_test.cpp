#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <imgui.h>
#include <unistd.h>

#include "GameSetup.hpp"
#include "PngImage.hpp"
#include "SnapshotRunner.hpp"
#include "TapScript.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/RectTransform.hpp"
#include "puzzle/GameManager.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/Ring_Movement.hpp"

namespace pirrowick::app {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// Snapshots of the game's own screens from the shipped levels, checked at pixels whose place the
/// scene itself gives (a ring's screen point through the camera).
class GameSnapshotTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_game.error()) << *m_game.error();
        m_dir = fs::temp_directory_path() / ("pirrowick-snapshots-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    /// Renders `frames` frames of build index `level`, optionally with a tap script; `inspect` sees the
    /// engine after the last frame.
    PngImage snapshot(const std::string& name, int level, long frames, const std::string& script = {},
                      const std::function<void(engine::Engine&)>& inspect = {}) {
        AppOptions options;
        options.snapshotPath = (m_dir / (name + ".png")).string();
        options.frames = frames;
        options.level = level;
        std::vector<TimedAction> actions;
        if (!script.empty()) {
            const fs::path file = m_dir / (name + ".txt");
            std::ofstream(file) << script;
            auto loaded = TapScript::load(file.string(), *m_game.level(level));
            EXPECT_FALSE(loaded.error) << *loaded.error;
            actions = std::move(loaded.actions);
        }
        engine::LogCapture quiet(true);
        EXPECT_EQ(SnapshotRunner::run(options, m_game.setup(), actions, inspect), 0);
        auto image = PngImage::load(*options.snapshotPath);
        EXPECT_TRUE(image);
        if (const char* keep = std::getenv("PIRROWICK_KEEP_SNAPSHOTS")) {
            fs::copy_file(*options.snapshotPath, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
        }
        return image ? *image : PngImage{};
    }

    /// The screen pixel (origin top left) of a world point.
    static ImVec2 pixelOf(engine::Engine& engine, engine::Vector3 world) {
        const engine::Vector3 s = engine.scene().mainCamera()->worldToScreenPoint(world);
        return {s.x, kHeight - s.y};
    }

    static int distinctColours(const PngImage& image) {
        std::map<std::uint32_t, int> seen;
        for (int y = 0; y < image.height; y += 7) {
            for (int x = 0; x < image.width; x += 7) {
                const auto p = image.at(x, y);
                ++seen[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
            }
        }
        return static_cast<int>(seen.size());
    }

    GameSetup m_game;
    fs::path m_dir;
};

TEST_F(GameSnapshotTest, StartOfALevelShowsItsRingsInTheirColours) {
    // Level 2: Red Red Red Green / Green Green Green Red / empty.
    std::vector<std::pair<ImVec2, std::string>> rings;
    const PngImage image = snapshot("level-start", 2, 60, {}, [&](engine::Engine& engine) {
        for (int p = 0; p < 2; ++p) {
            const auto* pole = engine.scene().find("Pole" + std::to_string(p))->getComponent<PoleScript>();
            for (const auto& ring : pole->Rings) {
                // Left of the ring's centre: on the band, clear of its mark.
                const engine::Vector3 at = ring->transform().position() + engine::Vector3{-0.25f, 0, 0};
                rings.emplace_back(pixelOf(engine, at), std::string(colourName(ring->Colour)));
            }
        }
    });
    ASSERT_EQ(image.width, kWidth);
    EXPECT_GT(distinctColours(image), 40); // not blank
    ASSERT_EQ(rings.size(), 8u);
    for (const auto& [pixel, colour] : rings) {
        const auto p = image.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        SCOPED_TRACE(colour + " at " + std::to_string(pixel.x) + "," + std::to_string(pixel.y));
        if (colour == "Red") {
            EXPECT_GT(p.r, 150);
            EXPECT_LT(p.g, 90);
        } else {
            EXPECT_EQ(colour, "Green");
            EXPECT_GT(p.g, 120);
            EXPECT_LT(p.r, 110);
        }
    }
}

TEST_F(GameSnapshotTest, ALiftedRingHangsAboveItsPole) {
    ImVec2 lifted{};
    ImVec2 slot{};
    const PngImage image = snapshot("lifted-ring", 2, 110, "0.2 tap 0\n", [&](engine::Engine& engine) {
        const auto* pole = engine.scene().find("Pole0")->getComponent<PoleScript>();
        ASSERT_TRUE(GameManager::instance->Upward);
        lifted = pixelOf(engine, pole->StartingPos + engine::Vector3{-0.25f, 0, 0});
        slot = pixelOf(engine, pole->ChildPolePos[3]->position() + engine::Vector3{-0.25f, 0, 0});
    });
    const auto up = image.at(static_cast<int>(lifted.x), static_cast<int>(lifted.y));
    EXPECT_GT(up.g, 120); // the green top ring, at the lift point
    EXPECT_LT(up.r, 110);
    const auto empty = image.at(static_cast<int>(slot.x), static_cast<int>(slot.y));
    EXPECT_FALSE(empty.g > 120 && empty.r < 110); // its slot is empty now
}

TEST_F(GameSnapshotTest, WinScreenShowsAfterTheLastPoleCompletes) {
    // Level 1: both reds of pole 0 onto pole 1 completes it and wins.
    bool won = false;
    engine::Rect title;
    const PngImage image = snapshot("win-screen", 1, 900, "0.3 tap 0\n1.3 tap 1\n", [&](engine::Engine&) {
        won = GameManager::instance && GameManager::instance->WinningCanvas->activeInHierarchy();
        if (won) {
            title = GameManager::instance->WinningCanvas->transform().find("Title")->gameObject()
                        .getComponent<engine::RectTransform>()->screenRect();
        }
    });
    ASSERT_TRUE(won);
    // The title "Level Complete!" in white, over the darkened level.
    int white = 0;
    const int top = kHeight - static_cast<int>(title.y + title.height);
    for (int y = top; y < top + static_cast<int>(title.height); ++y) {
        for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.width); ++x) {
            const auto p = image.at(x, y);
            white += (p.r > 230 && p.g > 230 && p.b > 230) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 1500);
    const auto corner = image.at(5, 5);
    EXPECT_LT(corner.r, 60); // the shade over the level
}

TEST_F(GameSnapshotTest, LevelMapShowsItsPlatesWithThePlayButtonClearOfTheNextOne) {
    int plates = 0;
    engine::Rect play;
    ImVec2 next{};
    const PngImage image = snapshot("level-map", m_game.mapIndex(), 300, {}, [&](engine::Engine& engine) {
        engine.scene().forEachComponent<engine::MeshRenderer>([&](engine::MeshRenderer& mesh) {
            const std::string& name = mesh.sharedMaterial()->name();
            plates += (name == "Map/Plate" || name == "Map/Completed" || name == "Map/Upcoming") ? 1 : 0;
            if (name == "Map/Upcoming") {
                // Left of the plate's centre, clear of the ring standing on it.
                next = pixelOf(engine, mesh.transform().position() + engine::Vector3{-0.6f, -0.05f, 0.0f});
            }
        });
        play = engine.scene().find("MapCanvas")->transform().find("PlayButton")->gameObject()
                   .getComponent<engine::RectTransform>()->screenRect();
    });
    EXPECT_GT(plates, 0);
    EXPECT_GT(distinctColours(image), 20);
    // The play button's green plate, left of its label.
    const auto face = image.at(static_cast<int>(play.x + play.width * 0.12f),
                               kHeight - static_cast<int>(play.y + play.height * 0.5f));
    EXPECT_GT(face.g, 120);
    EXPECT_GT(face.g, face.r + 60);
    EXPECT_GT(face.g, face.b + 40);
    // On a fresh install the next level is the first platform: in view, gold, not under the button.
    ASSERT_GT(next.x, 0.0f);
    ASSERT_LT(next.y, static_cast<float>(kHeight));
    const engine::Vector2 nextBottomUp{next.x, kHeight - next.y};
    EXPECT_FALSE(play.contains(nextBottomUp));
    const auto gold = image.at(static_cast<int>(next.x), static_cast<int>(next.y));
    EXPECT_GT(gold.r, 170);
    EXPECT_GT(gold.g, 120);
    EXPECT_LT(gold.b, 110);
}

TEST_F(GameSnapshotTest, TheHandCursorShowsOnlyOnceThePointerIsThere) {
    // Level 2 teaches with the hand cursor. Before any tap there is no pointer: no hand anywhere,
    // in particular not at the corner where the pointer starts.
    auto handRect = [](engine::Engine& engine) {
        return engine.scene().find("LevelCanvas")->transform().find("HandCursor")->gameObject()
            .getComponent<engine::RectTransform>()->screenRect();
    };
    auto skin = [](const PngImage& image, engine::Rect r) {
        int count = 0;
        for (int y = kHeight - static_cast<int>(r.y + r.height); y < kHeight - static_cast<int>(r.y); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
                    continue;
                }
                const auto p = image.at(x, y);
                count += (p.r > 230 && p.g > 200 && p.g < 245 && p.b > 160 && p.b < 225) ? 1 : 0;
            }
        }
        return count;
    };
    engine::Rect idle;
    const PngImage untouched = snapshot("hand-idle", 2, 60, {}, [&](engine::Engine& engine) { idle = handRect(engine); });
    EXPECT_EQ(skin(untouched, idle), 0);
    EXPECT_EQ(skin(untouched, engine::Rect{0, 0, 200, 200}), 0);
    engine::Rect after;
    const PngImage tapped = snapshot("hand-after-tap", 2, 110, "0.2 tap 0\n",
                                     [&](engine::Engine& engine) { after = handRect(engine); });
    EXPECT_GT(skin(tapped, after), 300); // the hand, where the tap was
}

} // namespace
} // namespace pirrowick::app
