/*
 * Plays drops on small boards built from JSON text and checks how many rings move, what a drop
 * reports back and what the poles hold afterwards. Poles are written bottom ring first, so the
 * last name in an array is the ring on top. The drops within a test build on one another, so an
 * expectation holds only for the board left by the drops before it; adding or moving one means
 * tracing the poles again.
 */
#include <gtest/gtest.h>

#include "puzzle/rules/BoardState.hpp"
#include "puzzle/rules/LevelFile.hpp"

using namespace pirrowick;

namespace {

// A text that does not parse is recorded as a failure and replaced by a default level, so the test
// carries on and its later expectations may fail too. ADD_FAILURE is used because gtest's fatal
// assertions cannot stand in a function that returns a value.
LevelData level(const std::string& json) {
    auto result = LevelFile::parse(json, "test.json");
    if (result.error) {
        ADD_FAILURE() << *result.error;
        return {};
    }
    return *result.level;
}

// Reads the colour a ring shows, bottom to top, so a hidden ring appears as its look and not as
// its true colour.
std::vector<ColourEnum> colours(const BoardState& board, int pole) {
    std::vector<ColourEnum> out;
    for (const RingState& ring : board.rings(pole)) {
        out.push_back(ring.colour);
    }
    return out;
}

constexpr ColourEnum R = ColourEnum::Red;
constexpr ColourEnum B = ColourEnum::Blue;
constexpr ColourEnum G = ColourEnum::Green;
constexpr ColourEnum K = ColourEnum::black;

} // namespace

TEST(BoardState, LiftsTheTopRunAndMovesAsMuchAsFits) {
    BoardState board(level(R"({"capacity": 4, "colours": 2,
        "poles": [["Red", "Blue", "Blue", "Blue"], [], ["Red", "Red", "Blue"], ["Red", "Green"]]})"));
    EXPECT_EQ(board.runLength(0), 3);
    EXPECT_EQ(board.movable(0, 1), 3); // empty pole: the whole run
    EXPECT_EQ(board.movable(0, 2), 1); // matching top, one free place: only part of the run
    EXPECT_EQ(board.movable(0, 3), 0); // top colour differs
    EXPECT_EQ(board.movable(0, 0), 0); // the source again puts the ring back
    EXPECT_EQ(board.movable(1, 0), 0); // an empty pole lifts nothing

    // The partial drop is played on a copy, so that board still has all three Blues on pole 0 for
    // the whole-run drop further down.
    BoardState partial = board;
    const auto outcome = partial.apply(0, 2);
    EXPECT_EQ(outcome.moved, 1);
    EXPECT_EQ(colours(partial, 0), (std::vector<ColourEnum>{R, B, B}));
    EXPECT_EQ(colours(partial, 2), (std::vector<ColourEnum>{R, R, B, B}));
    EXPECT_EQ(partial.movable(0, 2), 0); // full pole takes nothing

    const auto whole = board.apply(0, 1);
    EXPECT_EQ(whole.moved, 3);
    EXPECT_EQ(colours(board, 0), std::vector<ColourEnum>{R});
    EXPECT_EQ(colours(board, 1), (std::vector<ColourEnum>{B, B, B}));

    // By now pole 0 holds only Red and pole 3 has Green on top. The refused drop must leave the
    // board equal to its copy, not merely report zero rings.
    BoardState unchanged = board;
    EXPECT_EQ(board.apply(0, 3).moved, 0);
    EXPECT_EQ(board, unchanged);
}

TEST(BoardState, LegalMovesListEveryDropThatMovesRings) {
    BoardState board(level(R"({"capacity": 2, "colours": 2, "poles": [["Red", "Blue"], ["Blue"], []]})"));
    // Blue on pole 0 fits on pole 1 and on the empty pole 2, and Blue on pole 1 fits on pole 2.
    // Drop 1 to 0 is absent because pole 0 is full. The vectors are compared in order, so moves
    // come by source and then by target.
    EXPECT_EQ(board.legalMoves(), (std::vector<Move>{{0, 1}, {0, 2}, {1, 2}}));
}

TEST(BoardState, ABarHoldsItsRingsUntilBothPolesAreClearAboveIt) {
    // A bar at index 0 lies just above ring 0, so one ring is held beneath it on both poles: Red
    // on pole 0 and Blue on pole 1.
    BoardState board(level(R"({"capacity": 4, "colours": 2,
        "poles": [["Red", "Blue", "Green"], ["Blue", "Green"], [], ["Red", "Green"]],
        "blocks": [{"first": 0, "second": 1, "index": 0}]})"));
    ASSERT_TRUE(board.blocked(0));
    EXPECT_EQ(board.runLength(0), 1) << "Blue beneath Green, Red beneath the bar";

    // Clear pole 1 above its bar: the bar stays while pole 0 still has rings above it.
    EXPECT_EQ(board.apply(1, 2).moved, 1); // Green onto the empty pole
    EXPECT_TRUE(board.blocked(1));
    EXPECT_EQ(board.runLength(1), 0) << "nothing above the bar: a first tap lifts nothing";
    // Capacity 4 less the one ring beneath the bar leaves 3 places.
    EXPECT_EQ(board.freePlaces(1, ColourEnum::Pink), 3) << "the bar takes any colour";

    // A run never reaches beneath the bar, even when the colours match.
    BoardState matching(level(R"({"capacity": 4, "colours": 1,
        "poles": [["Red", "Red", "Red"], ["Red"], []], "blocks": [{"first": 0, "second": 1, "index": 0}]})"));
    // Pole 0 has three Reds with one beneath the bar, so only the upper two form the run.
    EXPECT_EQ(matching.runLength(0), 2);

    EXPECT_EQ(board.apply(0, 2).moved, 1); // Green
    EXPECT_TRUE(board.blocked(0));
    const auto last = board.apply(0, 3);   // Blue: pole 0 now clear above the bar, pole 1 was already
    EXPECT_EQ(last.moved, 0) << "Blue does not go on Green";
    // Pole 0 is now clear above the bar, but the same drop has put Blue above it on pole 1, so the
    // bar stays. Passing Blue back and forth below only changes which of the two poles is covered.
    const auto release = board.apply(0, 1);
    EXPECT_EQ(release.moved, 1) << "Blue onto the bar of pole 1";
    EXPECT_EQ(release.releasedBlock, -1) << "pole 1 now has a ring above the bar";
    EXPECT_TRUE(board.blocked(0));
    const auto back = board.apply(1, 0);
    EXPECT_EQ(back.moved, 1);
    EXPECT_EQ(back.releasedBlock, -1) << "the bar is only tested on the pole rings left";
    EXPECT_TRUE(board.blocked(1));
    EXPECT_EQ(board.apply(0, 1).moved, 1);
    EXPECT_EQ(board.apply(1, 0).moved, 1);
    EXPECT_TRUE(board.blocked(0)) << "pole 0 has Blue above its bar";
    // Empty pole 0 above the bar again, onto the Greens: both poles clear, the bar goes.
    ASSERT_EQ(board.apply(2, 3).moved, 2);
    const auto released = board.apply(0, 2);
    EXPECT_EQ(released.moved, 1);
    EXPECT_EQ(released.releasedBlock, 0);
    EXPECT_FALSE(board.blocked(0));
    EXPECT_FALSE(board.blocked(1));
    EXPECT_TRUE(board.released(0));
    EXPECT_EQ(board.runLength(0), 1) << "the rings beneath are free now";
}

TEST(BoardState, CompletesOnlyAFullPoleOfOneColourAfterALanding) {
    BoardState board(level(R"({"capacity": 3, "colours": 2,
        "poles": [["Red", "Red", "Red"], ["Blue", "Blue"], ["Green", "Blue"], []]})"));
    EXPECT_EQ(board.completedCount(), 0) << "a pole that starts sorted has not completed";
    EXPECT_EQ(board.runLength(0), 3) << "and can still be lifted from";

    // The third Blue fills pole 1 to its capacity of 3 with a single colour, which completes it.
    const auto blue = board.apply(2, 1);
    EXPECT_TRUE(blue.completedTarget);
    EXPECT_TRUE(board.completed(1));
    EXPECT_EQ(board.runLength(1), 0) << "a completed pole gives nothing";
    EXPECT_EQ(board.freePlaces(1, B), 0) << "and takes nothing";
    EXPECT_FALSE(board.won());

    const auto red = board.apply(0, 3);
    EXPECT_EQ(red.moved, 3);
    EXPECT_TRUE(red.completedTarget) << "landing a sorted stack on an empty pole completes it";
    // Two completed poles win a level with colours 2, even though a lone Green is still standing
    // on pole 2.
    EXPECT_TRUE(board.won());
    // Lists pole numbers in the order they completed, not in pole order by rule.
    EXPECT_EQ(board.completionOrder(), (std::vector<int>{1, 3}));
}

TEST(BoardState, AFullPoleOfOneColourBelowCapacityNeverCompletes) {
    BoardState board(level(R"({"capacity": 4, "colours": 1, "poles": [["Red", "Red"], ["Red"], []]})"));
    // The drop gathers all three Reds on pole 0, but the capacity is 4, so one place stays free
    // and the pole is not complete.
    EXPECT_FALSE(board.apply(1, 0).completedTarget);
    EXPECT_EQ(board.completedCount(), 0);
}

TEST(BoardState, HiddenRingsShowTheirLookUntilTheRingAboveLeaves) {
    BoardState board(level(R"({"capacity": 4, "colours": 2, "hiddenRings": true,
        "poles": [["Blue", "Red", "Red"], ["Red"], ["Blue", "Blue", "Green"], []]})"));
    EXPECT_EQ(colours(board, 0), (std::vector<ColourEnum>{K, K, R}));
    EXPECT_EQ(colours(board, 2), (std::vector<ColourEnum>{K, K, G}));
    // Runs are measured by the colours shown: the ring beneath shows black, so it does not match
    // the Red on top although it is Red too.
    EXPECT_EQ(board.runLength(0), 1) << "the hidden Red beneath does not join the run";
    EXPECT_EQ(board.rings(0)[1].trueColour(), R);

    const auto first = board.apply(0, 1);
    EXPECT_EQ(first.moved, 1);
    EXPECT_TRUE(first.revealed);
    EXPECT_EQ(colours(board, 0), (std::vector<ColourEnum>{K, R}));
    EXPECT_FALSE(board.rings(0)[1].hidden);

    // Covering a revealed ring does not hide it again.
    ASSERT_EQ(board.apply(1, 0).moved, 2);
    EXPECT_EQ(colours(board, 0), (std::vector<ColourEnum>{K, R, R, R}));
    EXPECT_FALSE(board.rings(0)[1].hidden);
    EXPECT_EQ(board.runLength(0), 3);

    // A drop reveals nothing when the source is left empty.
    BoardState single(level(R"({"capacity": 4, "colours": 1, "hiddenRings": true, "poles": [["Red"], []]})"));
    EXPECT_FALSE(single.apply(0, 1).revealed);
}

TEST(BoardState, AHiddenRingWithAMatchingLookTravelsHidden) {
    // The hidden ring shows Red, so it joins the Red run; it lands on top of the target, still hidden.
    BoardState board(level(R"({"capacity": 4, "colours": 2, "hiddenRings": true,
        "poles": [["Green", "Blue", "Red"], [], ["Red", "Red", "Blue", "Green"]],
        "hiddenAs": [["black", "Red", null]]})"));
    // The second ring is truly Blue but looks Red, and the shown colour decides the run, so it is
    // lifted together with the real Red.
    EXPECT_EQ(board.runLength(0), 2);
    const auto outcome = board.apply(0, 1);
    EXPECT_EQ(outcome.moved, 2);
    EXPECT_TRUE(outcome.revealed) << "the Green beneath comes to light";
    ASSERT_EQ(board.rings(1).size(), 2u);
    // Rings land one by one from the top of the run, so their order turns round: the visible Red
    // that was on top is now at the bottom, with the hidden ring above it.
    EXPECT_FALSE(board.rings(1)[0].hidden);
    EXPECT_TRUE(board.rings(1)[1].hidden);
    EXPECT_EQ(board.rings(1)[1].colour, R);
    EXPECT_EQ(board.rings(1)[1].trueColour(), B);
    EXPECT_EQ(colours(board, 0), std::vector<ColourEnum>{G});
}
