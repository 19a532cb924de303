/*
 * Checks the two aids of training levels: signs that rate the other poles when a run is lifted,
 * and a guided move that accepts taps on one pole at a time. Each test builds a level with
 * training set, taps poles through the board, and reads which signs or hands are active.
 */
#include "puzzle/BoardFixture.hpp"

#include "puzzle/ColliderSwitcherHelp.hpp"
#include "puzzle/TrainerScript.hpp"

namespace pirrowick::testing {
namespace {

using C = ColourEnum;

TEST(TrainerScript, MarksEveryOtherPoleWithATickACrossOrTheFullSignForOneSecond) {
    LevelData level = makeLevel({{C::Blue, C::Red}, {}, {C::Red, C::Blue}, {C::Green, C::Green, C::Green, C::Green},
                                 {C::Yellow, C::Blue}, {C::Yellow}},
                                3);
    level.training = true;
    level.blocks.push_back(LevelBlock{4, 5, 0}); // pole 5: only its bar's ring
    Board board(level);
    board.frames(1);
    ASSERT_NE(TrainerScript::instance, nullptr);
    EXPECT_EQ(board.pole(1).Tick->transform().parent(), nullptr); // detached at start
    // Lifts Red. Pole 1 is empty and pole 5 has nothing above its bar, so both get a tick,
    // although pole 5 holds Yellow. The Blue tops of poles 2 and 4 give crosses. Pole 3 shows the
    // full sign, though its Green would not match either.
    board.tap(0);
    EXPECT_TRUE(board.pole(1).Tick->activeSelf());
    EXPECT_TRUE(board.pole(2).Cross->activeSelf());
    EXPECT_TRUE(board.pole(3).Full->activeSelf());
    EXPECT_TRUE(board.pole(4).Cross->activeSelf());
    EXPECT_TRUE(board.pole(5).Tick->activeSelf());
    EXPECT_FALSE(board.pole(0).Tick->activeSelf());
    EXPECT_FALSE(board.pole(1).Cross->activeSelf());
    EXPECT_FALSE(board.pole(2).Tick->activeSelf());
    board.frames(Board::framesFor(1.0) - 1);
    EXPECT_TRUE(board.pole(1).Tick->activeSelf());
    board.frames(1);
    EXPECT_FALSE(board.pole(1).Tick->activeSelf());
    EXPECT_FALSE(board.pole(2).Cross->activeSelf());
}

TEST(ColliderSwitcherHelp, OnlyTheFirstPoleThenOnlyTheSecondCanBeTapped) {
    LevelData level = makeLevel({{C::Red, C::Red}, {C::Red, C::Red}}, 1);
    level.training = true;
    level.guide = LevelGuide{0, 1};
    Board board(level);
    board.frames(1);
    ColliderSwitcherHelp& guide = *ColliderSwitcherHelp::Instance;
    EXPECT_TRUE(guide.Hand1->activeSelf());
    EXPECT_FALSE(guide.Hand2->activeSelf());
    board.tap(1); // locked
    EXPECT_FALSE(board.round().Upward);
    board.frames(1);
    board.tap(0);
    EXPECT_TRUE(board.round().Upward);
    EXPECT_TRUE(guide.Hand2->activeSelf());
    EXPECT_FALSE(guide.Hand1->activeSelf());
    board.seconds(1.0);
    board.tap(0); // now locked: the lifted ring can only go to the second pole
    // Without the guide, a second tap on the source puts the ring back and clears Upward, so its
    // staying set proves the lock.
    EXPECT_TRUE(board.round().Upward);
    board.frames(1);
    board.tap(1);
    EXPECT_FALSE(board.round().Upward);
    // Four Reds complete pole 1 and win; the wait must outlast the landing, the completion and the
    // delay before the win screen.
    board.seconds(6.0);
    EXPECT_TRUE(board.winShowing());
    EXPECT_FALSE(guide.Hand2->activeSelf());
}

} // namespace
} // namespace pirrowick::testing
