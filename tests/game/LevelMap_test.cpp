/*
 * Builds a whole board with a chosen number of stored wins, opens the level map on it and steps
 * simulated time, then compares platforms, ring, sounds and stored height with what that win count
 * should give. The tests start from MapBoard, which fills the preferences before it creates the
 * board, so the map finds them already in place. From there a test advances frames or seconds and
 * reads the live scene again. Delays are checked from both sides where the exact moment matters:
 * still unchanged just before, changed just after.
 */
#include "puzzle/BoardFixture.hpp"

#include "platform/Material.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/TextMesh.hpp"
#include "puzzle/BlastObjectAnimations.hpp"
#include "puzzle/CameraScroller.hpp"
#include "puzzle/LevelMapController.hpp"
#include "puzzle/Platform.hpp"
#include "puzzle/PlayerRingController.hpp"

#include <optional>

namespace pirrowick::testing {
namespace {

using C = ColourEnum;

// The entries are copies of one small level, since these tests depend on how many levels there are
// and not on what they hold. The round brackets pick the count-and-value constructor:
// someLevels(60) gives 60 equal entries.
std::vector<LevelData> someLevels(int count) {
    return std::vector<LevelData>(static_cast<std::size_t>(count), makeLevel({{C::Red}, {}}, 1));
}

struct MapBoard {
    /// `levelsWon` is stored as "Level" (-1: absent); `mapY`, when given, as the stored height.
    explicit MapBoard(int levelsWon, int levelCount = 60, std::optional<float> mapY = std::nullopt) {
        // Leaving the key out is a different case from storing a number. Other negative counts,
        // such as -5, are stored as they are, which is how the damaged count is tested.
        if (levelsWon != -1) {
            prefs.setInt("Level", levelsWon);
        }
        if (mapY) {
            prefs.setFloat("mapY", *mapY);
        }
        // Levels take the screen indices from 1 up, so with 60 levels the board opens on 61, the
        // index just past the last level, where the map is.
        board = std::make_unique<Board>(someLevels(levelCount), &prefs, levelCount + 1);
        // This frame counts towards the map's delays. Tests of a delay therefore ask for one frame
        // less, as in framesFor(1.0) - 1.
        board->frames(1);
        map = board->engine->scene().findObjectOfType<LevelMapController>();
    }
    // Goes through at(), so a map without platforms raises an exception here instead of reading
    // past the end.
    Platform& platform(int k) { return *map->platforms.at(static_cast<std::size_t>(k)); }
    // Looked up afresh at each call. Compare it with a ring position taken at the same moment,
    // because the map scrolls while time runs.
    engine::Vector3 marker(int k) { return platform(k).BlastObjectTransform()->position(); }
    PlayerRingController& ring() { return *map->playerRing; }
    int ticks() const {
        const auto clips = board->clips();
        return static_cast<int>(std::count(clips.begin(), clips.end(), "Tick"));
    }
    // Declared before the board, which is given a pointer to it, so that the preferences outlive
    // the board on destruction.
    engine::MemoryPreferences prefs;
    std::unique_ptr<Board> board;
    // Not owned: it points into the board's scene, so the tests leave it alone once they have
    // loaded a level.
    LevelMapController* map = nullptr;
};

TEST(LevelMap, AFreshInstallShowsTheFirstLevelAsNextWithNothingWon) {
    MapBoard m(-1);
    ASSERT_NE(m.map, nullptr);
    EXPECT_EQ(m.map->currentUnlockedLevel, 0);
    // Labels count from 1 while platform indices count from 0.
    EXPECT_EQ(m.platform(0)._levelIdx->text(), "1");
    EXPECT_EQ(m.platform(1)._levelIdx->text(), "2");
    EXPECT_EQ(m.platform(0).platformMeshRenderer->sharedMaterial()->name(), "Map/Upcoming");
    EXPECT_FALSE(m.platform(0).checkMark->activeSelf());
    EXPECT_EQ(m.ticks(), 0);
    EXPECT_EQ(m.ring().transform().position(), m.marker(0));
    // The next platform grows after 1 s, to 1.2 in 0.5 s.
    m.board->frames(Board::framesFor(1.0) - 1);
    EXPECT_FLOAT_EQ(m.platform(0).plateTransform->localScale().y, 1.0f);
    m.board->seconds(0.5);
    EXPECT_FLOAT_EQ(m.platform(0).plateTransform->localScale().x, 1.2f);
    // Three more seconds show that the ring stays put: with nothing won there is no earlier
    // platform to hop from.
    m.board->seconds(3.0);
    EXPECT_EQ(m.ring().transform().position(), m.marker(0));
}

TEST(LevelMap, AfterTheThirdWinThreePlatformsAreCheckedAndTheRingHopsToTheFourth) {
    MapBoard m(3);
    EXPECT_EQ(m.ticks(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(m.platform(k).checkMark->activeSelf()) << k;
        EXPECT_FALSE(m.platform(k).questionMark->activeSelf()) << k;
        EXPECT_EQ(m.platform(k).platformMeshRenderer->sharedMaterial()->name(), "Map/Completed");
    }
    // With 3 wins, indices 0 to 2 are completed, index 3 is the next level and index 4 still shows
    // its question mark.
    EXPECT_EQ(m.platform(3).platformMeshRenderer->sharedMaterial()->name(), "Map/Upcoming");
    EXPECT_FALSE(m.platform(3).checkMark->activeSelf());
    EXPECT_TRUE(m.platform(4).questionMark->activeSelf());
    // The ring begins on the last platform won, index 2, and not yet on the next one.
    EXPECT_EQ(m.ring().transform().position(), m.marker(2));
    // After 1.2 seconds the hop is over. The position comes out of an animation, hence the small
    // tolerance in place of the exact comparison above.
    m.board->seconds(0.2 + 1.0);
    const engine::Vector3 at = m.ring().transform().position();
    const engine::Vector3 target = m.marker(3);
    EXPECT_NEAR(at.x, target.x, 1e-3);
    EXPECT_NEAR(at.y, target.y, 1e-3);
    EXPECT_TRUE(m.board->capture.contains("Platform2") || m.board->capture.contains("Decoration"));
}

TEST(LevelMap, TheMapScrollsAsTheRingClimbsAndKeepsItsHeight) {
    MapBoard m(8);
    const float startY = m.map->transform().position().y;
    m.board->seconds(1.2 + 1.0 + 0.1);
    EXPECT_LT(m.map->transform().position().y, startY);
    EXPECT_TRUE(m.prefs.hasKey("mapY"));
    EXPECT_FLOAT_EQ(m.prefs.getFloat("mapY", 0.0f), m.map->transform().position().y);
    // The next visit starts where this one ended.
    const float stored = m.prefs.getFloat("mapY", 0.0f);
    engine::MemoryPreferences& kept = m.prefs;
    // Built directly, because a second MapBoard would bring preferences of its own and the stored
    // height would not carry over.
    Board next(someLevels(60), &kept, 61);
    next.frames(1);
    EXPECT_FLOAT_EQ(next.engine->scene().findObjectOfType<LevelMapController>()->transform().position().y, stored);
}

TEST(LevelMap, DecorationsStartTheirAnimationThreeSecondsAfterTheMapIsBuilt) {
    MapBoard m(2);
    engine::Component& spin = *m.map->blastObjects[0]->getComponent<BlastObjectAnimations>()->authoredAnimation;
    EXPECT_FALSE(spin.enabled());
    // Together with the constructor's frame this stops one frame short of three seconds; the two
    // frames below step just past it.
    m.board->frames(Board::framesFor(3.0) - 2);
    EXPECT_FALSE(spin.enabled());
    m.board->frames(2);
    EXPECT_TRUE(spin.enabled());
}

TEST(LevelMap, FromFiftyLevelsWonTheMapNeitherNumbersNorHopsButStillScrolls) {
    MapBoard m(50, 60, 4.0f); // the ring stands 4 units high
    EXPECT_TRUE(m.map->platforms.empty());
    EXPECT_EQ(m.ticks(), 0);
    // Reads the ring straight from the map and does not use marker(), since there is no platform
    // to ask.
    const engine::Vector3 ringAt = m.map->playerRing->transform().position();
    EXPECT_FLOAT_EQ(ringAt.y, 4.0f);
    m.board->seconds(1.2 + 1.0 + 0.1);
    // The map still moves down one unit, from the stored 4 to 3, and the new height is stored in
    // turn.
    EXPECT_FLOAT_EQ(m.map->transform().position().y, 3.0f);
    EXPECT_FLOAT_EQ(m.prefs.getFloat("mapY", 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(m.map->playerRing->transform().localPosition().x, 0.0f); // not placed, not hopped
}

TEST(LevelMap, ADamagedNegativeWinCountReadsAsAFreshInstall) {
    MapBoard m(-5);
    EXPECT_EQ(m.map->currentUnlockedLevel, 0);
    EXPECT_EQ(m.ticks(), 0);
    EXPECT_EQ(m.platform(0).platformMeshRenderer->sharedMaterial()->name(), "Map/Upcoming");
    EXPECT_EQ(m.ring().transform().position(), m.marker(0));
    // The next level is also worked out from zero wins, so the first level loads.
    m.map->LoadNextLevel();
    m.board->frames(1);
    EXPECT_EQ(m.board->engine->screens().currentIndex(), 1);
}

TEST(LevelMap, ThePlayButtonLoadsTheNextLevelAndAfterTheLastOneADrawnLevel) {
    {
        MapBoard fresh(-1, 60);
        fresh.map->LoadNextLevel();
        fresh.board->frames(1);
        EXPECT_EQ(fresh.board->engine->screens().currentIndex(), 1); // nothing won: the first level
    }
    MapBoard m(3, 60);
    m.map->LoadNextLevel();
    m.board->frames(1);
    EXPECT_EQ(m.board->engine->screens().currentIndex(), 4);
    EXPECT_EQ(m.board->vibrations().back(), 30);
    // After 49 wins the next level would be 50, but there are only 10. One is drawn instead, and
    // the draw may give any index from 5 to 10.
    MapBoard done(49, 10);
    done.map->LoadNextLevel();
    done.board->frames(1);
    const int index = done.board->engine->screens().currentIndex();
    EXPECT_GE(index, 5);
    EXPECT_LE(index, 10);
}

TEST(CameraScroller, ALongDownwardDragRaisesTheCameraAtMostFiveUnitsAndItSpringsBack) {
    MapBoard m(0);
    engine::GameObject& camera = *m.board->engine->scene().find("Main Camera");
    const float rest = camera.transform().position().y;
    engine::FrameDriver& driver = *m.board->driver;
    driver.pointerDown(engine::Vector2{360.0f, 1200.0f});
    for (int i = 0; i < 120; ++i) {
        // The moves add up to 120 x 40 = 4800 pixels, far more than the camera follows, so the
        // check below meets the limit and not the length of the drag.
        driver.pointerMove(engine::Vector2{360.0f, 1200.0f - static_cast<float>(i + 1) * 40.0f});
    }
    EXPECT_FLOAT_EQ(camera.transform().position().y, rest + 5.0f);
    driver.pointerUp(engine::Vector2{360.0f, 0.0f});
    driver.step();
    // With the step above this makes half a second, by which time the camera must be back exactly
    // where it rested.
    m.board->frames(Board::framesFor(0.5) - 1);
    EXPECT_FLOAT_EQ(camera.transform().position().y, rest);
}

} // namespace
} // namespace pirrowick::testing
