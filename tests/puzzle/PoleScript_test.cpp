#include "puzzle/BoardFixture.hpp"

#include "platform/Audio.hpp"
#include "platform/Haptics.hpp"
#include "platform/ParticleEffect.hpp"

namespace pirrowick::testing {
namespace {

using C = ColourEnum;

TEST(PoleScript, FirstTapLiftsTheTopRunAndADropOnAnEmptyPoleMovesItTopRingFirst) {
    Board board(makeLevel({{C::Red, C::Blue, C::Blue, C::Blue}, {}}, 2));
    board.frames(1);
    board.tap(0);
    GameManager& gm = board.round();
    ASSERT_TRUE(gm.Upward);
    ASSERT_EQ(gm.MovingRingList->size(), 3u);
    EXPECT_EQ(gm.NumberOfRingsAvailable, 3);
    EXPECT_EQ(gm.MovingRingList->front(), board.pole(0).Rings.back()); // top ring first
    EXPECT_TRUE(board.pole(0).moving);
    EXPECT_TRUE(board.capture.contains("upward true first click"));

    const std::vector<engine::Handle<Ring_Movement>> run = *gm.MovingRingList;
    board.seconds(1.0);
    board.tap(1);
    // The lists change at once; the flights follow, 0.2 s apart.
    EXPECT_EQ(board.colours(board.pole(1)), (std::vector<C>{C::Blue, C::Blue, C::Blue}));
    EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Red}));
    EXPECT_FALSE(gm.Upward);
    EXPECT_FALSE(board.pole(0).moving);
    EXPECT_TRUE(board.pole(1).receving);
    EXPECT_EQ(run[0]->SecondPole, &board.pole(1));
    EXPECT_EQ(run[1]->SecondPole, nullptr);
    board.frames(Board::framesFor(0.2) - 1);
    EXPECT_EQ(run[1]->SecondPole, nullptr);
    board.frames(1);
    EXPECT_EQ(run[1]->SecondPole, &board.pole(1));
    EXPECT_EQ(run[2]->SecondPole, nullptr);
    board.seconds(0.2);
    EXPECT_EQ(run[2]->SecondPole, &board.pole(1));
    // Each ring ends exactly in its slot: the top ring of the run at the bottom.
    board.seconds(2.0);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(run[k]->transform().position(), board.pole(1).ChildPolePos[k]->position());
    }
    EXPECT_FALSE(board.pole(1).receving);
    EXPECT_EQ(board.stack().stackList.size(), 1u);
    for (const auto& ring : run) { // the landing sparkle played once per ring
        EXPECT_EQ(ring->SparklingFx->getComponent<engine::ParticleEffect>()->playCount(), 1);
    }
}

TEST(PoleScript, ARingEndsExactlyInItsSlotEvenIfThePoleMovedDuringTheFlight) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    board.tap(0);
    board.seconds(1.0);
    board.tap(1);
    board.seconds(0.4); // sliding down
    board.pole(1).transform().setPosition(board.pole(1).transform().position() + engine::Vector3{0.5f, 0.0f, 0.0f});
    board.seconds(1.0);
    EXPECT_EQ(board.pole(1).Rings[0]->transform().position(), board.pole(1).ChildPolePos[0]->position());
}

TEST(PoleScript, APartialDropMovesWhatFitsAndTheSourceSettlesOneFrameLater) {
    Board board(makeLevel({{C::Red, C::Blue, C::Blue, C::Blue}, {C::Green, C::Blue}}, 3));
    board.frames(1);
    board.tap(0);
    board.seconds(1.0);
    board.tap(1);
    EXPECT_EQ(board.colours(board.pole(1)), (std::vector<C>{C::Green, C::Blue, C::Blue, C::Blue}));
    EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Red, C::Blue}));
    EXPECT_EQ(board.round().MovingRingList->size(), 2u); // shortened in place: the top two
    EXPECT_TRUE(board.pole(0).moving);
    board.frames(1);
    EXPECT_FALSE(board.pole(0).moving);
    EXPECT_TRUE(board.capture.contains("2"));
}

TEST(PoleScript, AMismatchedOrFullTargetPutsTheLiftedRingBackIn0_3s) {
    for (const auto& target : std::vector<std::vector<C>>{{C::Green}, {C::Blue, C::Blue, C::Blue, C::Green}}) {
        Board board(makeLevel({{C::Red, C::Blue}, target}, 3));
        board.frames(1);
        board.tap(0);
        board.seconds(1.0);
        Ring_Movement& lifted = *board.pole(0).Rings.back();
        const engine::Vector3 slot = board.pole(0).ChildPolePos[1]->position();
        EXPECT_GT(lifted.transform().position().y, slot.y + 0.5f);
        board.tap(1);
        EXPECT_FALSE(board.round().Upward);
        EXPECT_FALSE(board.pole(0).moving);
        EXPECT_EQ(board.round().FirstPole, nullptr);
        EXPECT_EQ(board.clips().back(), "DownwardClick");
        // The tap's own frame counts: the slide ends 0.3 s after the frame before it.
        board.frames(Board::framesFor(0.3) - 2);
        EXPECT_NE(lifted.transform().position(), slot);
        board.frames(1);
        EXPECT_EQ(lifted.transform().position(), slot);
        EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Red, C::Blue}));
        EXPECT_TRUE(board.stack().stackList.empty());
    }
}

TEST(PoleScript, TappingTheSourceAgainPutsTheRingBack) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    board.tap(0);
    board.frames(10);
    EXPECT_TRUE(board.pole(0).isExpanding);
    board.tap(0);
    EXPECT_FALSE(board.round().Upward);
    EXPECT_FALSE(board.pole(0).isExpanding);
    board.seconds(0.5);
    EXPECT_EQ(board.pole(0).Rings[0]->transform().position(), board.pole(0).ChildPolePos[0]->position());
}

TEST(PoleScript, TapsAreIgnoredWhileTheMenuIsUpOrWithTwoFingers) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    GameuUIController::instance->SetMenu(true);
    board.tap(0);
    EXPECT_FALSE(board.round().Upward);
    GameuUIController::instance->SetMenu(false);
    board.engine->input().queuePointerDown(engine::Vector2{5.0f, 5.0f}, 1); // a second finger elsewhere
    board.tap(0);
    EXPECT_FALSE(board.round().Upward);
    board.engine->input().queuePointerUp(engine::Vector2{5.0f, 5.0f}, 1);
    board.frames(2);
    board.tap(0);
    EXPECT_TRUE(board.round().Upward);
}

int sparkles(const Ring_Movement& ring) {
    return ring.SparklingFx->getComponent<engine::ParticleEffect>()->playCount();
}

TEST(PoleScript, EachPhaseOfAFlightEndsOnItsFrame) {
    // Frames after the commit (frame 0), at 1/120 s. The lifted top ring has finished rising: it
    // waits a frame, glides 0.2 s (the glide tween counts the frame it starts in) and slides 0.5 s,
    // landing on frame 1 + 24 + 60. The ring beneath starts 0.2 s later, first rises to the source's
    // lift point in 0.1 s, then glides and slides: it lands 1 s after the commit.
    Board board(makeLevel({{C::Red, C::Red}, {}}, 1, 2));
    board.frames(1);
    board.tap(0);
    board.seconds(1.0); // the lift (0.5 s) is over
    PoleScript& source = board.pole(0);
    PoleScript& target = board.pole(1);
    Ring_Movement& top = *source.Rings.back();
    Ring_Movement& under = *source.Rings.front();
    const engine::Vector3 underSlot = under.transform().position();
    ASSERT_EQ(top.transform().position(), source.StartingPos);
    board.tap(1); // frame 0
    EXPECT_EQ(top.transform().position(), source.StartingPos);
    board.frames(1); // frame 1: the glide has begun
    EXPECT_NE(top.transform().position(), source.StartingPos);
    EXPECT_FALSE(top.SparklingFx->activeSelf());
    board.frames(22); // frame 23: the ring beneath has not moved yet; the glide has a frame to go
    EXPECT_EQ(under.transform().position(), underSlot);
    EXPECT_NE(top.transform().position(), target.StartingPos);
    board.frames(1); // frame 24: the glide is over, the ring beneath rises
    EXPECT_EQ(top.transform().position(), target.StartingPos);
    EXPECT_GT(under.transform().position().y, underSlot.y);
    board.frames(10); // frame 34: not there yet
    EXPECT_LT(under.transform().position().y, source.StartingPos.y);
    board.frames(1); // frame 35: at the lift point
    EXPECT_EQ(under.transform().position(), source.StartingPos);
    board.frames(49); // frame 84: the top ring is one frame short of its slot
    EXPECT_NE(top.transform().position(), target.ChildPolePos[0]->position());
    EXPECT_EQ(sparkles(top), 0);
    board.frames(1); // frame 85: landed
    EXPECT_EQ(top.transform().position(), target.ChildPolePos[0]->position());
    EXPECT_EQ(sparkles(top), 1);
    board.frames(34); // frame 119
    EXPECT_EQ(sparkles(under), 0);
    board.frames(1); // frame 120
    EXPECT_EQ(under.transform().position(), target.ChildPolePos[1]->position());
    EXPECT_EQ(sparkles(under), 1);
}

TEST(PoleScript, EveryTurnGoesTheFullAngleInItsDirection) {
    // Two whole turns (lift and rise up, return and slide the other way), sampled at a twelfth of
    // their time, where the shortest way would not have turned at all.
    Board board(makeLevel({{C::Red, C::Red}, {}}, 1, 2));
    board.frames(1);
    Ring_Movement& top = *board.pole(0).Rings.back();
    Ring_Movement& under = *board.pole(0).Rings.front();
    auto turnedBy = [](const Ring_Movement& ring, float yawDeg) {
        return engine::Quaternion::angle(ring.transform().rotation(), engine::Quaternion::euler(0.0f, yawDeg, 0.0f));
    };
    board.tap(0); // the lift: 720 degrees in 0.5 s (60 frames, the tap's own frame counting)
    board.frames(4);
    EXPECT_LT(turnedBy(top, 60.0f), 0.5f);
    board.seconds(1.0);
    board.tap(0); // the return: -720 degrees in 0.3 s (36 frames)
    board.frames(2);
    EXPECT_LT(turnedBy(top, -60.0f), 0.5f);
    board.seconds(1.0);
    board.tap(0);
    board.seconds(1.0);
    board.tap(1); // frame 0
    board.frames(24); // the ring beneath rises: 720 degrees in 0.1 s (12 frames), from frame 24
    EXPECT_LT(turnedBy(under, 60.0f), 0.5f);
    board.frames(5); // the top ring slides from frame 25: -720 degrees in 0.5 s
    EXPECT_LT(turnedBy(top, -60.0f), 0.5f);
}

TEST(PoleScript, AWinningMoveSoundsAndVibratesOnItsFrames) {
    // Two Reds onto an empty pole of a level whose full pole holds two: it completes and wins.
    Board board(makeLevel({{C::Red, C::Red}, {}}, 1, 2));
    board.frames(1);
    board.engine->audio().clear();
    board.engine->haptics().clear();
    board.tap(0);
    const std::int64_t lift = board.engine->time().frameCount();
    board.seconds(1.0);
    board.tap(1);
    const std::int64_t commit = board.engine->time().frameCount();
    board.seconds(6.0);
    std::vector<std::pair<std::string, std::int64_t>> sounds;
    for (const engine::SoundRequest& r : board.engine->audio().requests()) {
        sounds.emplace_back(r.clip, r.frame);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> vibrations;
    for (const engine::VibrationRequest& r : board.engine->haptics().requests()) {
        vibrations.emplace_back(r.durationMs, r.frame);
    }
    // The lift: 15 ms at the tap, the click, 30 ms as the ring starts rising. Each ring vibrates as
    // its glide starts (the lifted one a frame after the commit, the one beneath after 0.2 s and its
    // 0.1 s rise); the falling sound follows the last ring's 0.2 s; the landing ends 2 x 0.25 s later,
    // the completion test a frame after; 0.5 s to the pole's sound and the win; 3 s to the win screen.
    EXPECT_EQ(sounds, (std::vector<std::pair<std::string, std::int64_t>>{{"UpwardClick", lift},
                                                                          {"RingFalling", commit + 48},
                                                                          {"PoleCompleted", commit + 169},
                                                                          {"Winning", commit + 169}}));
    EXPECT_EQ(vibrations, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                              {15, lift}, {30, lift}, {15, commit + 1}, {15, commit + 36}, {30, commit + 529}}));
    EXPECT_TRUE(board.winShowing());
}

TEST(PoleScript, ABlockedPoleWithNothingAboveTheBarLiftsNothingButTakesAnyColour) {
    LevelData level = makeLevel({{C::Red, C::Green}, {C::Blue}, {C::Yellow}}, 4);
    level.blocks.push_back(LevelBlock{0, 1, 0});
    Board board(level);
    board.frames(1);
    board.tap(1); // only the bar's ring: nothing to lift
    EXPECT_FALSE(board.round().Upward);
    EXPECT_TRUE(board.capture.contains("No rings to move"));
    board.frames(1); // the release
    board.tap(2);
    board.seconds(1.0);
    board.tap(1);
    EXPECT_EQ(board.colours(board.pole(1)), (std::vector<C>{C::Blue, C::Yellow}));
}

TEST(PoleScript, TheBarStaysUntilBothPolesAreClearAboveItThenRisesAndVanishes) {
    LevelData level = makeLevel({{C::Red, C::Green}, {C::Blue, C::Yellow}, {}, {}}, 4);
    level.blocks.push_back(LevelBlock{0, 1, 0});
    Board board(level);
    board.frames(1);
    engine::GameObject& bar = *board.engine->scene().find("Block0");
    board.tap(0);
    board.seconds(1.0);
    board.tap(2);
    EXPECT_TRUE(board.capture.contains("checkBlock"));
    EXPECT_TRUE(board.pole(0).Blocked);
    board.seconds(2.0);
    EXPECT_TRUE(bar.activeSelf());
    board.tap(1);
    board.seconds(1.0);
    board.tap(3);
    EXPECT_FALSE(board.pole(0).Blocked);
    EXPECT_FALSE(board.pole(1).Blocked);
    const float riseTo = board.pole(1).StartingPos.y;
    board.frames(Board::framesFor(0.5) - 2);
    EXPECT_TRUE(bar.activeSelf());
    board.frames(1);
    EXPECT_FALSE(bar.activeSelf());
    EXPECT_NEAR(bar.transform().position().y, riseTo, 1e-4);
    EXPECT_TRUE(board.pole(1).FogNewPole->activeSelf());
    // With the bar gone, the bottom rings can be lifted.
    board.tap(0);
    EXPECT_TRUE(board.round().Upward);
}

TEST(PoleScript, HiddenRingsShowOnlyTheTopAndTheRingBeneathIsRevealedWithin0_1s) {
    LevelData level = makeLevel({{C::Green, C::Blue, C::Red}, {}}, 3);
    level.hiddenRings = true;
    level.hiddenAs = {{C::black, C::black, C::black}, {}};
    Board board(level);
    board.frames(1);
    PoleScript& pole = board.pole(0);
    EXPECT_TRUE(pole.Rings[0]->BLACKRING);
    EXPECT_TRUE(pole.Rings[1]->BLACKRING);
    EXPECT_FALSE(pole.Rings[2]->BLACKRING);
    EXPECT_EQ(pole.Rings[1]->Colour, C::black);
    EXPECT_TRUE(pole.Rings[1]->QuestainMark->activeSelf());
    board.tap(0);
    board.seconds(1.0);
    board.tap(1);
    Ring_Movement& revealed = *pole.Rings[1];
    EXPECT_FALSE(revealed.BLACKRING);
    EXPECT_FALSE(revealed.QuestainMark->activeSelf());
    EXPECT_EQ(revealed.Colour, C::black); // shows its true colour once it has shrunk away
    board.frames(Board::framesFor(0.05) - 1);
    EXPECT_EQ(revealed.Colour, C::Blue);
    board.frames(Board::framesFor(0.05));
    EXPECT_EQ(revealed.transform().localScale(), engine::Vector3::one());
    EXPECT_TRUE(pole.Rings[0]->BLACKRING);
}

TEST(PoleScript, CompletionNeedsExactlyAFullPoleOfOneColourAndEmptiesTheUndoStack) {
    Board board(makeLevel({{C::Red, C::Blue}, {C::Blue, C::Blue}, {C::Green, C::Green, C::Green}, {C::Green}}, 3));
    board.frames(1);
    board.tap(1);
    board.seconds(1.0);
    board.tap(0); // full, but of two colours: no completion
    board.seconds(3.0);
    EXPECT_EQ(board.colours(board.pole(0)), (std::vector<C>{C::Red, C::Blue, C::Blue, C::Blue}));
    EXPECT_FALSE(board.pole(0).completed);
    EXPECT_EQ(board.stack().stackList.size(), 1u);
    EXPECT_TRUE(board.sound().ReverseActive);
    board.tap(3);
    board.seconds(1.0);
    board.tap(2);
    board.seconds(2.0);
    EXPECT_TRUE(board.pole(2).completed);
    EXPECT_TRUE(board.stack().stackList.empty());
    EXPECT_FALSE(board.sound().ReverseActive);
    EXPECT_EQ(board.round().FinishedPoleList.size(), 1u);
    // A completed pole gives nothing and, tapped with a run lifted, puts the run back.
    board.tap(2);
    EXPECT_FALSE(board.round().Upward);
    board.frames(1);
    board.tap(0);
    EXPECT_TRUE(board.round().Upward);
    board.frames(1);
    board.tap(2);
    EXPECT_TRUE(board.capture.contains("the pole is sorted"));
    EXPECT_FALSE(board.round().Upward);
}

TEST(PoleScript, OnlyTheLastOfTwoQuickLandingsRunsTheCompletionTest) {
    Board board(makeLevel({{C::Red, C::Red}, {C::Red}, {C::Red}}, 1));
    board.frames(1);
    // Taps two frames apart (each tap's release takes a frame).
    board.tap(1);
    board.frames(1);
    board.tap(0); // first commit
    board.frames(1);
    board.tap(2);
    board.frames(1);
    board.tap(0); // second commit, four frames later
    EXPECT_EQ(board.pole(0).receivingCount, 2);
    board.frames(Board::framesFor(0.45) - 4);
    // The first landing has ended: receiving is cleared, but the test waits for the second.
    EXPECT_EQ(board.pole(0).receivingCount, 1);
    EXPECT_FALSE(board.pole(0).receving);
    EXPECT_FALSE(board.pole(0).completed);
    board.frames(4);
    EXPECT_EQ(board.pole(0).receivingCount, 0);
    EXPECT_FALSE(board.pole(0).completed);
    board.frames(1);
    EXPECT_EQ(board.pole(0).receivingCount, 0);
    EXPECT_TRUE(board.pole(0).completed);
}

} // namespace
} // namespace pirrowick::testing
