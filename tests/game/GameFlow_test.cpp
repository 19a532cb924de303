/*
 * Plays the whole game through its real screens, from the start screen over won levels to the map,
 * and checks what ends up in the preferences. Player builds an engine on a store owned by the
 * test, presses buttons by path and taps poles, with the solver supplying the moves. Screen 0 is
 * the start screen, the levels follow from 1, and the map comes after the last level. Simulated
 * time passes only through wait, so effects that take time need one before they are checked.
 */
#include "puzzle/BoardFixture.hpp"

#include "game/FrameworkRoot.hpp"
#include "platform/Text.hpp"
#include "platform/prefs/SqlitePreferences.hpp"
#include "puzzle/LevelMapController.hpp"
#include "puzzle/Platform.hpp"
#include "puzzle/rules/Solver.hpp"

#include <filesystem>
#include <unistd.h>

namespace pirrowick::testing {
namespace {

/// A player at the keyboard: the game from its start screen, on a given preferences store.
class Player {
public:
    // The order matters: statics left by an earlier player are cleared first, and the store is
    // bound and handed to the engine before screen 0 loads, since that screen picks the level from
    // it. The store is held by address and must outlive the player.
    Player(const std::vector<LevelData>& levels, engine::Preferences& prefs) : m_levels(levels) {
        GameuUIController::resetStatics();
        Vibration::reset();
        EncryptedSave::bind(&prefs);
        engine = std::make_unique<engine::Engine>();
        engine->setPreferences(&prefs);
        GameBuildList::install(*engine, levels);
        engine->screens().load(0);
        driver = std::make_unique<engine::FrameDriver>(*engine);
    }
    // Tears down in reverse: the driver refers to the engine and goes first, then the engine with
    // its objects, and only then are the statics and the store binding cleared.
    ~Player() {
        driver.reset();
        engine.reset();
        GameuUIController::resetStatics();
        Vibration::reset();
        HapticFeedbackController::attach(nullptr);
        EncryptedSave::reset();
    }

    engine::Button& button(const std::string& path) {
        // The canvases are tried in turn and the first match wins. Inactive roots are included, so
        // finding a button says nothing about whether it can be pressed; press checks that.
        for (const char* canvas : {"LevelCanvas", "MapCanvas", FrameworkRoot::kName}) {
            if (engine::GameObject* root = engine->scene().findIncludingInactive(canvas)) {
                if (engine::Transform* found = root->transform().find(path)) {
                    return *found->gameObject().getComponent<engine::Button>();
                }
            }
        }
        ADD_FAILURE() << "no button " << path;
        return *static_cast<engine::Button*>(nullptr);
    }
    void press(const std::string& path) {
        // A failed assertion leaves just this helper, not the calling test, which goes on with its
        // next step.
        ASSERT_TRUE(driver->pressButton(button(path))) << path;
    }
    void play() { press("MenuPanel/PlayButton"); }
    int screen() const { return engine->screens().currentIndex(); }
    void wait(double seconds) { driver->advance(seconds); }

    /// Solves the current level with taps two seconds apart.
    void solve() {
        // Level screens start at 1 and the vector at 0, so screen 2 plays m_levels[1].
        const LevelData& level = m_levels.at(static_cast<std::size_t>(screen() - 1));
        // Solves the level's opening layout, not the board as it stands, so the poles must be
        // untouched or restored before this is called.
        const SolveResult solved = Solver::solve(level);
        ASSERT_EQ(solved.status, SolveStatus::Solved);
        for (const Move& move : solved.moves) {
            // One move is two taps, first the source pole and then the target, with time for each
            // to take effect.
            for (int pole : {move.from, move.to}) {
                driver->tap(*engine->scene().find(LevelScreenBuilder::poleName(pole)));
                wait(2.0);
            }
        }
        // Lets the end of the level play out, so that the winning canvas is up when the caller
        // looks for it.
        wait(5.0);
    }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::FrameDriver> driver;

private:
    std::vector<LevelData> m_levels;
};

// Loads the real level files and keeps the first count of them, which also fixes the map's screen
// index at count + 1.
std::vector<LevelData> shippedLevels(int count) {
    GameBuildList::Levels levels = GameBuildList::loadDirectory(PIRROWICK_LEVELS_DIR);
    EXPECT_FALSE(levels.error);
    levels.levels.resize(static_cast<std::size_t>(count));
    return levels.levels;
}

TEST(GameFlow, FromTheStartScreenLevelAfterLevelThenTheMapAdvances) {
    const std::vector<LevelData> levels = shippedLevels(4);
    engine::MemoryPreferences prefs;
    Player player(levels, prefs);
    player.wait(0.1);
    EXPECT_EQ(player.screen(), 1); // the stored level of a fresh install
    EXPECT_TRUE(GameuUIController::MenuEnabled);
    player.play();
    player.solve();
    ASSERT_TRUE(GameManager::instance->WinningCanvas->activeSelf());
    // "Level" and "level" are separate keys: winning level 1 sets the first to 1, and pressing
    // Next moves the second on to 2.
    EXPECT_EQ(prefs.getInt("Level", 0), 1);
    player.press("WinningCanvas/NextButton");
    EXPECT_EQ(player.screen(), 2);
    EXPECT_EQ(prefs.getInt("level", 0), 2);
    EXPECT_EQ(prefs.getInt("levelnumber", 0), 2);
    EXPECT_TRUE(GameuUIController::MenuEnabled); // a new screen starts with the menu up
    player.wait(0.05);
    EXPECT_EQ(SoundManager::instance->CanvaslevelNumberText->text(), "Level 2");
    player.play();
    // An undo on the way: the move goes back, and the level is still won.
    {
        const SolveResult solved = Solver::solve(levels[1]);
        ASSERT_FALSE(solved.moves.empty());
        player.driver->tap(*player.engine->scene().find(LevelScreenBuilder::poleName(solved.moves[0].from)));
        player.wait(2.0);
        player.driver->tap(*player.engine->scene().find(LevelScreenBuilder::poleName(solved.moves[0].to)));
        player.wait(2.0);
        // The completed move is on the undo stack. After the undo the stack is empty again and the
        // board is back at its opening layout, which the following solve relies on.
        EXPECT_EQ(TransferData::instance->stackList.size(), 1u);
        player.press("ButtonsPanel/UndoButton");
        player.wait(2.0);
        EXPECT_TRUE(TransferData::instance->stackList.empty());
    }
    player.solve();
    player.press("WinningCanvas/MapButton");
    // Four levels were installed, so the map is screen 5.
    EXPECT_EQ(player.screen(), 5);
    EXPECT_EQ(prefs.getInt("level", 0), 3);
    player.wait(0.1);
    LevelMapController& map = *player.engine->scene().findObjectOfType<LevelMapController>();
    // The map counts from zero: stored level 3 is index 2. Platform 1, for the level just won, is
    // checked, and platform 2 is still open.
    EXPECT_EQ(map.currentUnlockedLevel, 2);
    EXPECT_TRUE(map.platforms[1]->checkMark->activeSelf());
    EXPECT_FALSE(map.platforms[2]->checkMark->activeSelf());
    player.press("PlayButton");
    EXPECT_EQ(player.screen(), 3);
}

TEST(GameFlow, EveryStoredKeyHoldsItsValueAfterARestart) {
    const std::vector<LevelData> levels = shippedLevels(3);
    // The process id in the name keeps test programs running at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pirrowick-flow-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        // Declared before the player so that it is destroyed after it. Leaving the block closes
        // both, and the checks below read what actually reached the file.
        engine::SqlitePreferences prefs(file);
        Player player(levels, prefs);
        player.wait(0.1);
        player.play();
        player.press("ButtonsPanel/NewPoleButton"); // level 1 has no extra pole: nothing spent
        player.press("ButtonsPanel/SettingsButton");
        player.press("SettingPanel/VibrationButton");
        player.press("SettingPanel/CloseButton");
        player.solve();
        player.press("WinningCanvas/NextButton");
        // Level 2 has an extra pole: the free use calls it in; an undo takes a move back.
        player.wait(0.1);
        player.play();
        player.press("ButtonsPanel/NewPoleButton");
        player.wait(0.1);
        EXPECT_TRUE(player.engine->scene().find(LevelScreenBuilder::kExtraPoleName) != nullptr);
        EXPECT_EQ(SoundManager::instance->NewPoleCount->text(), "0");
    }
    engine::SqlitePreferences prefs(file);
    EXPECT_EQ(prefs.getInt("level", 0), 2);
    EXPECT_EQ(prefs.getInt("levelnumber", 0), 2);
    EXPECT_EQ(prefs.getInt("Level", 0), 1);
    // The fallback passed here differs from the expected value, so a missing key fails the check
    // instead of passing by chance. The vibration check below works the same way.
    EXPECT_EQ(prefs.getInt("NewPole", 1), 0);
    EXPECT_EQ(prefs.getInt("IsVibrationOn", 1), 0);
    // No undo was used in the first run, so no count was written, and the restarted game below
    // still offers one.
    EXPECT_FALSE(prefs.hasKey("UndoCount"));
    // A second player on the same file stands for the restart: the level, the vibration choice and
    // the spent extra pole must come from the store.
    Player player(levels, prefs);
    player.wait(0.1);
    EXPECT_EQ(player.screen(), 2);
    EXPECT_FALSE(SoundManager::instance->isVibrationOn);
    EXPECT_EQ(LevelManager::instance->ReverseCount(), 1);
    EXPECT_EQ(SoundManager::instance->NewPoleCount->text(), "0");
    EXPECT_TRUE(SoundManager::instance->newPoleButton->transform().child(2).gameObject().activeSelf());
    std::filesystem::remove(file);
    // SQLite keeps these companion files next to the database in write-ahead mode. Removing a file
    // that does not exist is no error.
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}

} // namespace
} // namespace pirrowick::testing
