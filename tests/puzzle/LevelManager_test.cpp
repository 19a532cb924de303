#include "puzzle/BoardFixture.hpp"

#include "platform/BoxCollider.hpp"
#include "platform/CapsuleCollider.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"

namespace pirrowick::testing {
namespace {

using C = ColourEnum;

bool collidersOn(PoleScript& pole) {
    return pole.PoleCollider->enabled() && pole.gameObject().getComponent<engine::BoxCollider>()->enabled();
}

engine::Button& newPoleButton(Board& board) { return *board.sound().newPoleButton; }
engine::Button& undoButton(Board& board) { return *board.sound().ReverseButton; }

TEST(LevelManager, LevelStartShowsCaptionCountAndGreysTheUndoButton) {
    engine::MemoryPreferences prefs;
    prefs.setInt("levelnumber", 17);
    Board board({makeLevel({{C::Red}, {}}, 1, 4, 2)}, &prefs);
    board.frames(1);
    EXPECT_EQ(board.sound().CanvaslevelNumberText->text(), "Level 17");
    EXPECT_EQ(board.sound().NewPoleCount->text(), "1");
    EXPECT_FALSE(board.extraPole().gameObject().activeSelf());
    EXPECT_FALSE(board.level().HomePanel->activeSelf());
    EXPECT_EQ(board.sound().ReverseButton->gameObject().getComponent<engine::Image>()->color(),
              (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST(LevelManager, ChainingLoadsTheNextScreenAndCountsTheLevel) {
    engine::MemoryPreferences prefs;
    const LevelData one = makeLevel({{C::Red}, {}}, 1);
    Board board({one, one, one}, &prefs, 2);
    board.frames(1);
    prefs.setInt("level", 2);
    board.level().NextScene();
    board.frames(1);
    EXPECT_EQ(board.engine->screens().currentIndex(), 3);
    EXPECT_EQ(prefs.getInt("level", 0), 3);
    EXPECT_EQ(prefs.getInt("levelnumber", 0), 2);
    EXPECT_EQ(board.vibrations().back(), 30);
    // The last level's next screen in order is the map; the stored level then draws a level.
    board.level().LoadLevelMap();
    board.frames(1);
    const int drawn = board.engine->screens().currentIndex();
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 3);
    EXPECT_EQ(prefs.getInt("level", 0), 4);
}

TEST(SkipButton, GoesOnLikeTheMapRuleAndCountsTheLevelWithoutVibrating) {
    engine::MemoryPreferences prefs;
    const LevelData one = makeLevel({{C::Red}, {}}, 1);
    Board board({one, one, one}, &prefs, 1);
    board.frames(1);
    engine::GameObject& canvas = *board.engine->scene().find("LevelCanvas");
    board.press(*canvas.transform().find("ButtonsPanel/SkipButton")->gameObject().getComponent<engine::Button>());
    EXPECT_EQ(board.engine->screens().currentIndex(), 2);
    EXPECT_EQ(prefs.getInt("level", 0), 2);
    EXPECT_EQ(prefs.getInt("levelnumber", 0), 2);
    EXPECT_TRUE(board.vibrations().empty());
}

TEST(LevelManager, SaveLevelCountsWinsFromZero) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    board.level().SaveLevel();
    EXPECT_EQ(board.prefs->getInt("Level", -1), 1);
    board.level().SaveLevel();
    EXPECT_EQ(board.prefs->getInt("Level", -1), 2);
}

TEST(LevelManager, UndoPutsAThreeRingMoveBackInOrderOneRingEvery0_45s) {
    Board board(makeLevel({{C::Red, C::Blue, C::Blue, C::Blue}, {}}, 2));
    board.frames(1);
    const RingList original = board.pole(0).Rings;
    board.tap(0);
    board.seconds(1.0);
    board.tap(1);
    board.seconds(3.0);
    EXPECT_EQ(board.sound().ReverseButton->gameObject().getComponent<engine::Image>()->color(), engine::Color::white());
    board.engine->audio().clear();
    board.press(undoButton(board));
    // The highest ring on the target goes first; each takes its place on the source at once.
    EXPECT_EQ(board.pole(0).Rings.size(), 2u);
    EXPECT_FALSE(collidersOn(board.pole(0)));
    EXPECT_EQ(board.clips(), (std::vector<std::string>{"UpwardClick"}));
    board.frames(Board::framesFor(0.45) - 1);
    EXPECT_EQ(board.pole(0).Rings.size(), 2u);
    board.frames(1);
    EXPECT_EQ(board.pole(0).Rings.size(), 3u);
    board.seconds(0.45);
    EXPECT_EQ(board.pole(0).Rings, original);
    EXPECT_TRUE(board.pole(1).Rings.empty());
    board.seconds(1.0);
    for (std::size_t k = 0; k < original.size(); ++k) {
        EXPECT_EQ(original[k]->transform().position(), board.pole(0).ChildPolePos[k]->position());
        EXPECT_EQ(original[k]->ChildPolePosition, board.pole(0).ChildPolePos[k]);
    }
    const std::vector<std::string> clips = board.clips();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "UpwardClick"), 3);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "DownwardClick"), 3);
    EXPECT_TRUE(collidersOn(board.pole(0)));
    // The pop emptied the stack: the undo button is grey again.
    EXPECT_EQ(board.sound().ReverseButton->gameObject().getComponent<engine::Image>()->color(),
              (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST(LevelManager, TwoQuickUndosKeepTheCollidersOffUntilTheSecondReplayEnds) {
    Board board(makeLevel({{C::Red, C::Blue}, {C::Green, C::Green}, {}, {}}, 3));
    board.frames(1);
    board.tap(1);
    board.seconds(1.0);
    board.tap(3); // two rings
    board.seconds(2.0);
    board.tap(0);
    board.seconds(1.0);
    board.tap(2); // one ring
    board.seconds(2.0);
    board.press(undoButton(board)); // the one-ring move: rings done after 0.45 s
    board.frames(3);
    board.press(undoButton(board)); // the two-ring move, four frames later: rings done after 0.9 s
    const int first = 4;
    board.frames(Board::framesFor(0.45 + 0.2) - first);
    EXPECT_FALSE(collidersOn(board.pole(0))); // the first replay has ended; the second runs on
    board.frames(first + Board::framesFor(0.9 + 0.2) - Board::framesFor(0.45 + 0.2) - 1);
    EXPECT_FALSE(collidersOn(board.pole(0)));
    board.frames(1);
    EXPECT_TRUE(collidersOn(board.pole(0)));
    EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Red, C::Blue}));
    EXPECT_EQ(board.colours(board.pole(1)), (std::vector<C>{C::Green, C::Green}));
}

TEST(LevelManager, AnUndoWhoseRingIsStillOnItsWayBackFromANewerUndoLeavesIt) {
    Board board(makeLevel({{C::Green, C::Blue}, {C::Red, C::Blue}, {}}, 3));
    board.frames(1);
    Ring_Movement* moved = board.pole(0).Rings.back().get();
    board.tap(0);
    board.seconds(1.0);
    board.tap(1); // the older move: that blue onto pole 1's blue
    board.seconds(2.0);
    board.tap(1);
    board.seconds(1.0);
    board.tap(2); // the newer move: both blues to pole 2, the older move's blue at the bottom
    board.seconds(2.0);
    board.press(undoButton(board)); // the top blue goes back at once, the other 0.45 s later
    board.frames(3);
    board.press(undoButton(board)); // its blue is not yet back on pole 1
    EXPECT_TRUE(board.capture.contains(engine::LogLevel::Warning,
                                       "LevelManager: a ring of the undone move is no longer where it went"));
    board.seconds(2.0);
    EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Green}));
    EXPECT_EQ(board.colours(board.pole(1)), (std::vector<C>{C::Red, C::Blue, C::Blue}));
    EXPECT_TRUE(board.pole(2).Rings.empty());
    EXPECT_EQ(board.pole(1).Rings.back().get(), moved);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(board.pole(p).FilledPoleCount, static_cast<std::int32_t>(board.pole(p).Rings.size())) << p;
    }
    EXPECT_TRUE(collidersOn(board.pole(0)));
}

TEST(LevelManager, UndoWithAnEmptyStackOnlyVibratesOrLogs) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    board.level().reverseButton();
    EXPECT_TRUE(board.capture.contains(engine::LogLevel::Error, "Stack is empty!"));
    EXPECT_EQ(board.vibrations(), (std::vector<std::int64_t>{30}));
    board.level().UndoCallBack();
    EXPECT_TRUE(board.capture.contains("data received"));
    EXPECT_TRUE(board.capture.contains(engine::LogLevel::Error, "No data found in the stack!"));
    EXPECT_EQ(board.vibrations().size(), 1u);
    board.frames(2);
    EXPECT_TRUE(collidersOn(board.pole(0)));
}

TEST(LevelManager, AnUndoPendingBehindALandingLetsNoTapReachThePoles) {
    Board board(makeLevel({{C::Red, C::Blue}, {C::Blue}, {}}, 2));
    board.frames(1);
    board.tap(1);
    board.seconds(1.0);
    board.tap(2);
    board.frames(2);
    board.press(undoButton(board)); // pole 2 is still receiving: the replay waits 0.7 s
    board.frames(2);
    board.tap(0); // every pole is already closed to taps
    EXPECT_FALSE(board.round().Upward);
    board.seconds(2.0);
    EXPECT_EQ(board.colours(board.pole(1)), (std::vector<C>{C::Blue}));
    EXPECT_TRUE(board.pole(2).Rings.empty());
    EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Red, C::Blue}));
}

TEST(LevelManager, AReplayWaitingBehindALandingKeepsThePolesClosedWhenAnEarlierReplayEnds) {
    Board board(makeLevel({{C::Red, C::Blue}, {C::Blue}, {}, {C::Green}}, 3));
    board.frames(1);
    board.tap(1);
    board.seconds(1.0);
    board.tap(0); // the older move: pole 1's blue onto pole 0
    board.seconds(2.0);
    board.tap(0);
    board.seconds(1.0);
    board.tap(2); // the newer move: two blues to pole 2, which receives for 0.9 s
    board.frames(1);
    board.tap(3); // a green is lifted
    board.press(undoButton(board)); // A: the ring goes back, the two blues return, done after 1.1 s
    board.seconds(0.5);
    board.press(undoButton(board)); // B: pole 2 is still receiving, so it waits 0.7 s
    // A ends while B still waits: the poles stay closed until B has ended too.
    board.frames(Board::framesFor(0.65) - 1);
    EXPECT_EQ(board.level().ReversingCount, 1);
    EXPECT_FALSE(collidersOn(board.pole(3)));
    board.tap(3);
    EXPECT_FALSE(board.round().Upward);
    board.frames(Board::framesFor(0.7 + 0.45 + 0.2) - Board::framesFor(0.65) - 1);
    EXPECT_FALSE(collidersOn(board.pole(3)));
    board.frames(1);
    EXPECT_TRUE(collidersOn(board.pole(3)));
    EXPECT_EQ(board.level().ReversingCount, 0);
    EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Red, C::Blue}));
    EXPECT_EQ(board.colours(board.pole(1)), (std::vector<C>{C::Blue}));
    EXPECT_TRUE(board.pole(2).Rings.empty());
    EXPECT_EQ(board.colours(board.pole(3)), (std::vector<C>{C::Green}));
}

TEST(LevelManager, AnUndoWaitingBehindTheLandingThatCompletesAPoleLeavesThatPoleWhole) {
    Board board(makeLevel({{C::Red, C::Red, C::Red}, {C::Blue, C::Red}, {C::Blue}}, 2));
    board.frames(1);
    board.tap(1);
    board.seconds(1.0);
    board.tap(0); // completes pole 0 when it lands
    board.frames(2);
    board.press(undoButton(board)); // the record is still there; the replay waits 0.7 s
    board.seconds(0.6);
    EXPECT_TRUE(board.pole(0).completed);
    EXPECT_FALSE(board.capture.contains(engine::LogLevel::Warning, "LevelManager: a ring of the undone move is on a completed pole"));
    board.seconds(0.2);
    EXPECT_TRUE(board.capture.contains(engine::LogLevel::Warning, "LevelManager: a ring of the undone move is on a completed pole"));
    board.seconds(1.0);
    EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Red, C::Red, C::Red, C::Red}));
    EXPECT_EQ(board.colours(board.pole(1)), (std::vector<C>{C::Blue}));
    EXPECT_TRUE(collidersOn(board.pole(1)));
    EXPECT_EQ(board.round().NumberOfColorCompleted, 1);
}

TEST(LevelManager, FreshInstallFirstPowerUpIsFreeThenAnAdWidensTheExtraPole) {
    Board board(makeLevel({{C::Red, C::Blue}, {C::Blue, C::Red}, {}}, 2, 4, 3));
    board.frames(1);
    board.press(newPoleButton(board));
    EXPECT_EQ(board.prefs->getInt("NewPole", -1), 0);
    EXPECT_EQ(board.sound().NewPoleCount->text(), "0");
    EXPECT_FALSE(newPoleButton(board).transform().child(1).gameObject().activeSelf());
    EXPECT_TRUE(newPoleButton(board).transform().child(2).gameObject().activeSelf());
    EXPECT_EQ(board.clips().back(), "NewPole");
    board.frames(Board::framesFor(0.05) - 1);
    EXPECT_FALSE(board.extraPole().gameObject().activeSelf());
    board.frames(1);
    PoleScript& extra = board.extraPole();
    EXPECT_TRUE(extra.gameObject().activeSelf());
    EXPECT_EQ(extra.PoleCount, 1);
    EXPECT_EQ(board.pole(0).transform().position(), board.level().NewPos[0]->position());
    EXPECT_EQ(extra.transform().position(), board.level().NewPos[3]->position());
    EXPECT_TRUE(extra.FogNewPole->activeSelf());

    // No ad controller: the paid press only logs and vibrates.
    board.frames(5);
    board.press(newPoleButton(board));
    EXPECT_TRUE(board.capture.contains("No more poles - calling ad for extra slot"));
    EXPECT_EQ(extra.PoleCount, 1);

    // With one, the watched ad widens the pole by one slot.
    int asked = 0;
    RewardedAdHook::install([&asked](bool isForPoints, const RewardedAdHook::Completion& done) {
        EXPECT_FALSE(isForPoints);
        ++asked;
        done(0);
    });
    board.press(newPoleButton(board));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(extra.PoleCount, 2);
    EXPECT_EQ(extra.ChildPolePos.size(), 2u);
    EXPECT_EQ(board.prefs->getInt("NewPole", -1), 0);
    board.press(newPoleButton(board));
    EXPECT_EQ(extra.PoleCount, 3);
    board.press(newPoleButton(board));
    EXPECT_TRUE(board.capture.contains("error in pole Powerup"));
    EXPECT_EQ(extra.PoleCount, 3);

    // The extra pole is parking space: rings go there and come back; it never completes.
    board.frames(2);
    board.tap(1);
    board.seconds(1.0);
    board.tap(extra);
    board.seconds(2.0);
    EXPECT_EQ(board.colours(extra), (std::vector<C>{C::Red}));
}

TEST(LevelManager, PowerUpWhileARingIsLiftedWaitsForItToSettle) {
    Board board(makeLevel({{C::Red, C::Blue}, {C::Blue}, {}}, 2, 4, 2));
    board.frames(1);
    board.tap(0);
    board.seconds(1.0);
    board.press(newPoleButton(board));
    EXPECT_FALSE(board.round().Upward);
    EXPECT_TRUE(board.level().NewPoleActivated);
    EXPECT_FALSE(collidersOn(board.pole(1)));
    // 0.3 s for the ring to go back, then 0.05 s to the call-in.
    board.frames(Board::framesFor(0.35) - 1);
    EXPECT_FALSE(board.extraPole().gameObject().activeSelf());
    board.frames(1);
    EXPECT_TRUE(board.extraPole().gameObject().activeSelf());
    EXPECT_TRUE(collidersOn(board.pole(1)));
    EXPECT_FALSE(board.level().NewPoleActivated);
    Ring_Movement& ring = *board.pole(0).Rings.back();
    EXPECT_EQ(ring.transform().position(), board.pole(0).ChildPolePos[1]->position());
}

TEST(LevelManager, PowerUpWhileAPoleIsReceivingWaitsForTheLastLanding) {
    Board board(makeLevel({{C::Red, C::Blue}, {C::Blue}, {}}, 2, 4, 2));
    board.frames(1);
    board.tap(0);
    board.seconds(1.0);
    board.tap(2);
    board.frames(2);
    board.press(newPoleButton(board));
    EXPECT_TRUE(board.pole(2).CheckReceving);
    EXPECT_FALSE(collidersOn(board.pole(0)));
    // The landing of one ring ends 0.45 s after the commit; the call-in follows 0.05 s later.
    board.frames(Board::framesFor(0.5) - 4);
    EXPECT_FALSE(board.extraPole().gameObject().activeSelf());
    board.frames(2);
    EXPECT_TRUE(board.extraPole().gameObject().activeSelf());
    EXPECT_FALSE(board.pole(2).CheckReceving);
    EXPECT_TRUE(collidersOn(board.pole(0)));
}

TEST(LevelManager, ACallInAskedForByALiftedRingAndByALandingHappensOnce) {
    Board board(makeLevel({{C::Red, C::Blue}, {C::Blue}, {}, {C::Green}}, 3, 4, 3));
    board.frames(1);
    RewardedAdHook::install([](bool, const RewardedAdHook::Completion& done) { done(0); });
    board.tap(0);
    board.seconds(1.0);
    board.tap(2); // pole 2 receives for 0.45 s
    board.frames(1);
    board.tap(3); // a green is lifted
    board.press(newPoleButton(board)); // both the returning green and the landing ask for the call-in
    EXPECT_FALSE(board.round().Upward); // the green goes back first
    EXPECT_TRUE(board.pole(2).CheckReceving);
    board.seconds(0.35 + 0.02); // the green is back: called in with one slot
    PoleScript& extra = board.extraPole();
    ASSERT_TRUE(extra.gameObject().activeSelf());
    EXPECT_EQ(extra.PoleCount, 1);
    board.press(newPoleButton(board)); // a watched ad widens it before the landing ends
    EXPECT_EQ(extra.PoleCount, 2);
    board.seconds(0.5); // the landing's request finds the pole already in
    EXPECT_FALSE(board.pole(2).CheckReceving);
    EXPECT_EQ(extra.PoleCount, 2);
    EXPECT_EQ(extra.ChildPolePos.size(), 2u);
    EXPECT_EQ(board.level().activatedChildren, 2);
}

TEST(LevelManager, ACallInDuringAnUndoReplayLeavesThePolesClosedUntilTheReplayEnds) {
    Board board(makeLevel({{C::Red, C::Blue}, {C::Blue}, {}}, 2, 4, 2));
    board.frames(1);
    board.tap(0);
    board.seconds(1.0);
    board.tap(2); // pole 2 receives for 0.45 s
    board.frames(2);
    board.press(newPoleButton(board)); // the call-in waits for that landing
    board.press(undoButton(board));    // and the replay waits 0.7 s behind it
    board.seconds(0.6);
    EXPECT_TRUE(board.extraPole().gameObject().activeSelf()); // called in while the replay waits
    EXPECT_FALSE(collidersOn(board.pole(1)));
    EXPECT_FALSE(collidersOn(board.extraPole()));
    board.tap(1);
    EXPECT_FALSE(board.round().Upward);
    board.frames(Board::framesFor(0.7 + 0.45 + 0.2) - Board::framesFor(0.6) - 2);
    EXPECT_FALSE(collidersOn(board.pole(1)));
    board.frames(1);
    EXPECT_TRUE(collidersOn(board.pole(1)));
    EXPECT_TRUE(collidersOn(board.extraPole()));
    EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Red, C::Blue}));
    EXPECT_TRUE(board.pole(2).Rings.empty());
}

TEST(LevelManager, ALevelWithoutAnExtraPoleSpendsNothingOnThePowerUp) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    EXPECT_TRUE(board.capture.contains("New Pole Powerup Not possible"));
    board.press(newPoleButton(board));
    EXPECT_FALSE(board.prefs->hasKey("NewPole"));
    EXPECT_EQ(board.sound().NewPoleCount->text(), "1");
    EXPECT_EQ(board.level().Poles.size(), 2u); // still listed for the undo replay and the tutorial
    // Nor is an ad asked for once the free use is spent elsewhere.
    board.prefs->setInt("NewPole", 0);
    int asked = 0;
    RewardedAdHook::install([&asked](bool, const RewardedAdHook::Completion& done) {
        ++asked;
        done(0);
    });
    board.press(newPoleButton(board));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(collidersOn(board.pole(0)));
}

TEST(LevelManager, HomeAndSettingsPanels) {
    engine::MemoryPreferences prefs;
    prefs.setInt("level", 9);
    Board board({makeLevel({{C::Red}, {}}, 1)}, &prefs);
    board.frames(1);
    board.level().HomeButton();
    EXPECT_TRUE(board.level().HomePanel->activeSelf());
    EXPECT_FALSE(board.level().ButtonsPanel->activeSelf());
    EXPECT_EQ(board.level().HomelevelNumberText->text(), "9");
    board.sound().SetingButton();
    EXPECT_EQ(board.engine->time().timeScale(), 0.0f);
    board.level().Closebutton();
    EXPECT_EQ(board.engine->time().timeScale(), 1.0f);
    EXPECT_TRUE(board.level().ButtonsPanel->activeSelf());
    EXPECT_FALSE(board.level().settingPanel->activeSelf());
}

} // namespace
} // namespace pirrowick::testing
