#include "puzzle/BoardFixture.hpp"

#include "platform/ParticleEffect.hpp"

namespace pirrowick::testing {
namespace {

using C = ColourEnum;

TEST(GameManager, TheWinScreenShowsThreeSecondsAfterTheLastColourIsCounted) {
    // Three poles, each one ring short of full; the extra rings wait on the fourth pole... one per move.
    Board board(makeLevel({{C::Red, C::Red, C::Red}, {C::Blue, C::Blue, C::Blue}, {C::Green, C::Green, C::Green},
                           {C::Red}, {C::Blue}, {C::Green}},
                          3));
    board.frames(1);
    for (int k = 0; k < 3; ++k) {
        board.tap(3 + k);
        board.seconds(1.0);
        board.tap(k);
        if (k < 2) {
            board.seconds(2.0);
        }
    }
    GameManager& gm = board.round();
    // The third pole completes 0.45 s + a frame after its drop; it is counted 0.5 s later.
    while (gm.NumberOfColorCompleted < 3) {
        board.frames(1);
    }
    const double countedAt = board.now();
    EXPECT_FALSE(board.winShowing());
    EXPECT_EQ(board.prefs->getInt("Level", 0), 1);
    EXPECT_FALSE(board.level().ButtonsPanel->activeSelf());
    EXPECT_EQ(board.clips().back(), "Winning");
    board.frames(Board::framesFor(3.0) - 1);
    EXPECT_FALSE(board.winShowing());
    board.frames(1);
    EXPECT_TRUE(board.winShowing());
    EXPECT_NEAR(board.now() - countedAt, 3.0, 1e-9);
    EXPECT_EQ(board.vibrations().back(), 30);
    // The confetti of every completed pole played again 1 s into the sequence.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(board.pole(k).Confetti->getComponent<engine::ParticleEffect>()->playCount(), 2) << k;
    }
    EXPECT_EQ(gm.FinishedPoleList.size(), 3u);
}

TEST(GameManager, TheCompletionWaveShakesEachActivePartFromTheTopRingDown) {
    // The Red dropped on top is still sliding in when the pole completes: its sparkle is off, so
    // every ring has one active part (its mesh); the question marks are hidden and skipped.
    Board board(makeLevel({{C::Red, C::Red, C::Red}, {C::Red}}, 1));
    board.frames(1);
    board.tap(1);
    board.seconds(1.0);
    board.tap(0);
    PoleScript& pole = board.pole(0);
    std::vector<engine::Vector3> scales;
    for (const auto& ring : pole.Rings) {
        scales.push_back(ring->child->localScale());
    }
    while (!pole.completed) {
        board.frames(1);
    }
    engine::Tweens& tweens = board.engine->tweens();
    auto shaking = [&](int ring) { return tweens.isTweening(&*pole.Rings[static_cast<std::size_t>(ring)]->child); };
    // One part per 0.01 s wait (two frames), the top ring first.
    for (int step = 0; step < 4; ++step) {
        const int ring = 3 - step;
        EXPECT_TRUE(shaking(ring)) << step;
        if (ring > 0) {
            EXPECT_FALSE(shaking(ring - 1)) << step;
        }
        board.frames(1);
        if (ring > 0) {
            EXPECT_FALSE(shaking(ring - 1)) << step;
        }
        board.frames(1);
    }
    for (const auto& ring : pole.Rings) {
        EXPECT_FALSE(tweens.isTweening(&ring->QuestainMark->transform()));
    }
    board.seconds(0.3);
    for (std::size_t k = 0; k < pole.Rings.size(); ++k) { // the shake ends on the part's own scale
        EXPECT_FALSE(tweens.isTweening(&*pole.Rings[k]->child)) << k;
        EXPECT_EQ(pole.Rings[k]->child->localScale(), scales[k]) << k;
    }
}

TEST(GameManager, ALevelWithNoColourToSortWarnsAndIsNeverWon) {
    Board board(makeLevel({{C::Red, C::Red, C::Red}, {C::Red}}, 0));
    board.frames(1);
    EXPECT_TRUE(board.capture.contains(engine::LogLevel::Warning, "add number of color need to be sorted"));
    board.tap(1);
    board.seconds(1.0);
    board.tap(0);
    board.seconds(6.0);
    EXPECT_TRUE(board.pole(0).completed);
    EXPECT_FALSE(board.winShowing());
    EXPECT_EQ(board.engine->time().targetFrameRate(), 120);
}

TEST(GameManager, UpdateRingListKeepsTheTopRingsThatFit) {
    Board board(makeLevel({{C::Red, C::Red, C::Red}, {}}, 1));
    board.frames(1);
    GameManager& gm = board.round();
    auto run = std::make_shared<RingList>(board.pole(0).Rings.rbegin(), board.pole(0).Rings.rend());
    gm.MovingRingList = run;
    gm.NumberOfRingsAvailable = 3;
    gm.NumberOfRingsCanBeMoved = 1;
    gm.UpdateRingList();
    ASSERT_EQ(run->size(), 1u);
    EXPECT_EQ(run->front(), board.pole(0).Rings.back());
    EXPECT_TRUE(board.capture.contains(" NumberOfRingsAvailable--3NumberOfRingsCanBeMoved--1"));
}

TEST(GameManager, UndoAfterACompletionFindsAnEmptyStack) {
    Board board(makeLevel({{C::Red, C::Red, C::Red}, {C::Red}, {C::Blue}, {}}, 2));
    board.frames(1);
    board.tap(2);
    board.seconds(1.0);
    board.tap(3);
    board.seconds(1.0);
    board.tap(1);
    board.seconds(1.0);
    board.tap(0);
    board.seconds(2.0);
    ASSERT_TRUE(board.pole(0).completed);
    EXPECT_FALSE(board.stack().PopData());
    EXPECT_TRUE(board.capture.contains(engine::LogLevel::Error, "Stack is empty!"));
    EXPECT_FALSE(board.stack().PeekData());
}

} // namespace
} // namespace pirrowick::testing
