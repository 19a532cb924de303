// Moves that overlap in time, and the board against the pure rules model.
//
// The replay of the shipped levels' solutions plays one settled move at a time. These tests cover
// what it does not: drops onto a pole that is still receiving, taps on a pole whose rings are
// landing, a lifted ring put back while the rings beneath it still fly in, hidden rings revealed
// between moves, a bar refilled and released, two poles completing in one frame, and random play
// (partial drops, refused drops, returns, taps on completed and empty poles) checked against
// `BoardState` after every move.
#include "puzzle/BoardFixture.hpp"

#include "platform/ParticleEffect.hpp"
#include "puzzle/rules/BoardState.hpp"
#include "puzzle/rules/LevelFile.hpp"
#include "puzzle/rules/Pcg32.hpp"

#include <algorithm>
#include <filesystem>

namespace pirrowick::testing {
namespace {

using C = ColourEnum;

std::string counters(int available, int canBeMoved) {
    return " NumberOfRingsAvailable--" + std::to_string(available) + "NumberOfRingsCanBeMoved--" +
           std::to_string(canBeMoved);
}

/// The lines logged since the last call, all of them debug lines (anything else fails the test).
std::vector<std::string> takeDebugLines(Board& board) {
    std::vector<std::string> lines;
    for (const engine::LogEntry& entry : board.capture.entries()) {
        EXPECT_EQ(entry.level, engine::LogLevel::Debug) << entry.text;
        lines.push_back(entry.text);
    }
    board.capture.clear();
    return lines;
}

/// The board's poles, ring by ring, against the rules model: colour the rules see, hidden state,
/// completion, bars, and the order of completion.
void expectSameAsModel(Board& board, const BoardState& model, const std::string& where) {
    for (int p = 0; p < model.poleCount(); ++p) {
        PoleScript& pole = board.pole(p);
        const std::vector<RingState>& rings = model.rings(p);
        ASSERT_EQ(pole.Rings.size(), rings.size()) << where << ", pole " << p;
        EXPECT_EQ(pole.FilledPoleCount, static_cast<int>(rings.size())) << where << ", pole " << p;
        for (std::size_t k = 0; k < rings.size(); ++k) {
            const Ring_Movement& ring = *pole.Rings[k];
            EXPECT_EQ(ring.Colour, rings[k].colour) << where << ", pole " << p << " ring " << k;
            EXPECT_EQ(ring.BLACKRING, rings[k].hidden) << where << ", pole " << p << " ring " << k;
            if (rings[k].hidden) {
                EXPECT_EQ(ring.SecondColourEnum, rings[k].secondColour) << where << ", pole " << p << " ring " << k;
            }
        }
        EXPECT_EQ(pole.completed, model.completed(p)) << where << ", pole " << p;
        EXPECT_EQ(pole.Blocked, model.blocked(p)) << where << ", pole " << p;
    }
    std::vector<int> finished;
    for (const auto& done : board.round().FinishedPoleList) {
        for (int p = 0; p < model.poleCount(); ++p) {
            if (done.get() == &board.pole(p)) {
                finished.push_back(p);
            }
        }
    }
    EXPECT_EQ(finished, model.completionOrder()) << where;
}

/// Every ring of the board rests exactly in the slot it belongs to.
void expectRingsInTheirSlots(Board& board, int poles) {
    for (int p = 0; p < poles; ++p) {
        PoleScript& pole = board.pole(p);
        for (std::size_t k = 0; k < pole.Rings.size(); ++k) {
            EXPECT_EQ(pole.Rings[k]->ChildPolePosition.get(), pole.ChildPolePos[k].get()) << p << " " << k;
            EXPECT_EQ(pole.Rings[k]->transform().position(), pole.ChildPolePos[k]->position()) << p << " " << k;
        }
    }
}

struct Tap {
    int pole;
    int framesAfter;                ///< frames run after the tap's own frame
    std::vector<std::string> lines; ///< exactly what the tap and those frames log
};

struct LogCase {
    const char* name;
    LevelData level;
    std::vector<Tap> taps;
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

LevelData blocked(LevelData level, LevelBlock block) {
    level.blocks.push_back(block);
    return level;
}

const std::string kClicked = "clicked";
const std::string kLifted = "upward true first click";

class MoveLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(MoveLog, EachTapLogsExactlyItsLines) {
    const LogCase& c = GetParam();
    Board board(c.level);
    board.frames(1);
    board.capture.clear();
    for (std::size_t i = 0; i < c.taps.size(); ++i) {
        const Tap& tap = c.taps[i];
        board.tap(tap.pole);
        board.frames(tap.framesAfter);
        EXPECT_EQ(takeDebugLines(board), tap.lines) << "tap " << i << " on pole " << tap.pole;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveLog,
    ::testing::Values(
        // The landing itself logs nothing.
        LogCase{"DropOnAnEmptyPole", makeLevel({{C::Red, C::Blue, C::Blue, C::Blue}, {}}, 2),
                {{0, 120, {kClicked, kLifted}}, {1, 360, {"second", counters(3, 4)}}}},
        // The shortening asks for the number again, then logs what is left.
        LogCase{"PartialDrop", makeLevel({{C::Red, C::Blue, C::Blue, C::Blue}, {C::Green, C::Blue}}, 3),
                {{0, 120, {kClicked, kLifted}}, {1, 360, {"second", counters(3, 2), counters(3, 2), "2"}}}},
        LogCase{"MismatchedTarget", makeLevel({{C::Red, C::Blue}, {C::Green}}, 3),
                {{0, 60, {kClicked, kLifted}}, {1, 60, {"second", counters(1, 0)}}}},
        LogCase{"FullTarget", makeLevel({{C::Red, C::Blue}, {C::Blue, C::Blue, C::Blue, C::Green}}, 3),
                {{0, 60, {kClicked, kLifted}}, {1, 60, {"second", counters(1, 0)}}}},
        LogCase{"SourceTappedAgain", makeLevel({{C::Red}, {}}, 1), {{0, 60, {kClicked, kLifted}}, {0, 60, {}}}},
        LogCase{"EmptyPole", makeLevel({{}, {C::Red}}, 1), {{0, 1, {kClicked, "No rings to move"}}}},
        LogCase{"NothingAboveTheBar",
                blocked(makeLevel({{C::Red, C::Green}, {C::Blue}, {}}, 3), LevelBlock{0, 1, 0}),
                {{1, 1, {kClicked, "No rings to move"}}}},
        // A drop onto a pole that is still receiving skips "second"; a first tap there is ignored.
        LogCase{"ReceivingTarget", makeLevel({{C::Blue}, {C::Blue}, {}}, 1),
                {{0, 1, {kClicked, kLifted}},
                 {2, 1, {"second", counters(1, 4)}},
                 {1, 1, {kClicked, kLifted}},
                 {2, 1, {counters(1, 3)}},
                 {2, 1, {}}}},
        // Pole 0 completes; tapped with a run lifted it puts the run back, tapped idle it does nothing.
        LogCase{"SortedPole", makeLevel({{C::Red, C::Red, C::Red}, {C::Red}, {C::Blue}, {}}, 2),
                {{1, 1, {kClicked, kLifted}},
                 {0, 240, {"second", counters(1, 1)}},
                 {2, 1, {kClicked, kLifted}},
                 {0, 60, {"the pole is sorted"}},
                 {0, 1, {}}}},
        // The bar is checked whenever a blocked source is left with nothing above it.
        LogCase{"BarHeldThenReleased",
                blocked(makeLevel({{C::Green, C::Red}, {C::Yellow, C::Blue}, {}, {}}, 4), LevelBlock{0, 1, 0}),
                {{0, 1, {kClicked, kLifted}},
                 {2, 60, {"second", counters(1, 4), "checkBlock", "Block"}},
                 {1, 1, {kClicked, kLifted}},
                 {3, 120, {"second", counters(1, 4), "checkBlock", "Block"}}}},
        LogCase{"BlockedSourceStillHoldingRingsAboveTheBar",
                blocked(makeLevel({{C::Green, C::Blue, C::Red}, {C::Yellow, C::Blue}, {}}, 4), LevelBlock{0, 1, 0}),
                {{0, 1, {kClicked, kLifted}}, {2, 60, {"second", counters(1, 4)}}}}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

TEST(MovePatterns, ADropOntoAPoleStillReceivingTheLiftAndReturnOfItsLandingRingsAndTheLastLandingCompletesIt) {
    const LevelData level = makeLevel({{C::Blue, C::Blue, C::Blue}, {}, {C::Red, C::Blue, C::Blue}}, 2);
    Board board(level);
    PoleScript& target = board.pole(1);
    PoleScript& second = board.pole(2);
    board.frames(1);
    board.tap(0);
    board.seconds(1.0);
    board.tap(1); // frame 0: three Blues, landing 3 x (0.2 s + 0.25 s) = 162 frames
    board.frames(1);
    board.capture.clear();
    board.tap(1); // frame 2: a first tap on a pole being landed on is ignored
    EXPECT_FALSE(board.round().Upward);
    EXPECT_TRUE(board.capture.lines().empty());
    board.frames(1);
    board.tap(2); // frame 4: its ring still rising
    board.frames(1);
    board.tap(1); // frame 6: one slot left: the top Blue moves, the other stays
    EXPECT_EQ(board.colours(target), (std::vector<C>{C::Blue, C::Blue, C::Blue, C::Blue}));
    EXPECT_EQ(board.colours(second), (std::vector<C>{C::Red, C::Blue}));
    EXPECT_EQ(target.receivingCount, 2);
    EXPECT_EQ(target.index, 1);
    EXPECT_EQ(board.stack().stackList.size(), 2u);
    EXPECT_FALSE(board.capture.contains("second"));
    EXPECT_TRUE(second.moving);
    board.frames(1);
    EXPECT_FALSE(second.moving);

    // The second, shorter landing ends first (frame 6 + 54): receiving is cleared, no test yet.
    board.frames(52); // frame 59
    EXPECT_TRUE(target.receving);
    board.frames(1); // frame 60
    EXPECT_FALSE(target.receving);
    EXPECT_EQ(target.receivingCount, 1);
    board.frames(2);
    EXPECT_FALSE(target.completed);

    // Now the pole may be lifted from while the first move's rings still fly in: its top ring (the
    // one that came last) rises, and tapping the pole again puts it back.
    Ring_Movement& lastIn = *target.Rings.back();
    board.tap(1); // frame 63
    EXPECT_TRUE(board.round().Upward);
    EXPECT_EQ(board.round().NumberOfRingsAvailable, 4);
    EXPECT_EQ(board.round().FirstPole, &target);
    board.frames(1);
    board.tap(1); // frame 65
    EXPECT_FALSE(board.round().Upward);
    EXPECT_FALSE(target.moving);
    EXPECT_EQ(board.round().FirstPole, nullptr);

    // The first landing ends on frame 162 and is the last: it runs the completion test a frame later.
    board.frames(162 - 65);
    EXPECT_EQ(target.receivingCount, 0);
    EXPECT_FALSE(target.completed);
    board.frames(1);
    EXPECT_TRUE(target.completed);
    EXPECT_TRUE(board.stack().stackList.empty());
    board.seconds(2.0);
    EXPECT_EQ(lastIn.transform().position(), target.ChildPolePos[3]->position());
    expectRingsInTheirSlots(board, 3);

    BoardState model(level);
    model.apply(0, 1);
    model.apply(2, 1);
    expectSameAsModel(board, model, "settled");
}

TEST(MovePatterns, AHiddenRingIsRevealedByTheMoveOffItsPoleAndCanItselfBeMovedWhileThatMoveStillFlies) {
    LevelData level = makeLevel({{C::Green, C::Blue, C::Red}, {}, {}}, 3);
    level.hiddenRings = true;
    level.hiddenAs = {{C::black, C::black}, {}, {}};
    Board board(level);
    PoleScript& source = board.pole(0);
    Ring_Movement& green = *source.Rings[0];
    Ring_Movement& blue = *source.Rings[1];
    board.frames(1);
    board.tap(0);
    board.seconds(1.0);
    board.tap(1); // frame 0: the Red leaves; the Blue beneath is revealed at once...
    EXPECT_FALSE(blue.BLACKRING);
    EXPECT_FALSE(blue.QuestainMark->activeSelf());
    // ...shrinks away in 0.05 s (the tween counts frame 0), takes its true colour and grows back.
    board.frames(4);
    EXPECT_EQ(blue.Colour, C::black);
    EXPECT_GT(blue.transform().localScale().x, 0.0f);
    board.frames(1); // frame 5
    EXPECT_EQ(blue.Colour, C::Blue);
    EXPECT_EQ(blue.transform().localScale(), engine::Vector3::zero());
    board.frames(5); // frame 10
    EXPECT_LT(blue.transform().localScale().x, 1.0f);
    board.frames(1); // frame 11
    EXPECT_EQ(blue.transform().localScale(), engine::Vector3::one());
    EXPECT_TRUE(green.BLACKRING);

    // The Red is still in the air; the revealed Blue moves on its own (the hidden Green shows black)
    // and reveals the Green.
    board.frames(1);
    board.tap(0);
    EXPECT_EQ(board.round().NumberOfRingsAvailable, 1);
    board.frames(1);
    board.tap(2);
    EXPECT_FALSE(green.BLACKRING);
    board.seconds(2.0);
    EXPECT_EQ(green.Colour, C::Green);
    expectRingsInTheirSlots(board, 3);

    BoardState model(level);
    model.apply(0, 1);
    model.apply(0, 2);
    expectSameAsModel(board, model, "settled");
}

TEST(MovePatterns, ABarRefilledAboveStaysUntilBothPolesAreClearAgain) {
    const LevelData level =
        blocked(makeLevel({{C::Green, C::Red}, {C::Yellow, C::Blue}, {}, {}}, 4), LevelBlock{0, 1, 0});
    Board board(level);
    board.frames(1);
    engine::GameObject& bar = *board.engine->scene().find("Block0");
    BoardState model(level);
    // Red off the first pole; the Blue onto the first pole (nothing above its bar: any colour); the
    // Blue back onto the second; the Blue off to the last pole clears both and releases the bar.
    const std::vector<std::pair<int, int>> moves{{0, 2}, {1, 0}, {0, 1}, {1, 3}};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const auto [from, to] = moves[i];
        board.tap(from);
        board.seconds(0.6);
        board.tap(to);
        ASSERT_EQ(model.apply(from, to).moved, 1) << i;
        expectSameAsModel(board, model, "at the commit of move " + std::to_string(i));
        if (i + 1 < moves.size()) {
            board.seconds(2.0);
            EXPECT_TRUE(bar.activeSelf()) << i;
        }
    }
    EXPECT_TRUE(model.released(0));
    // The bar rises to the lift height of the pole emptied last and vanishes in its puff.
    board.frames(Board::framesFor(0.5) - 2);
    EXPECT_TRUE(bar.activeSelf());
    board.frames(1);
    EXPECT_FALSE(bar.activeSelf());
    EXPECT_NEAR(bar.transform().position().y, board.pole(1).StartingPos.y, 1e-4);
    EXPECT_TRUE(board.pole(1).FogNewPole->activeSelf());
    EXPECT_FALSE(board.pole(0).FogNewPole->activeSelf());
    board.seconds(2.0);
    expectSameAsModel(board, model, "settled");
    expectRingsInTheirSlots(board, 4);
}

TEST(MovePatterns, TwoPolesCompletingInOneFrameWinOnce) {
    // Two Reds land on pole 0 (0.9 s), one Blue on pole 2 dropped 0.45 s later (0.45 s): both
    // landings end on the same frame.
    const LevelData level = makeLevel({{C::Red, C::Red}, {C::Red, C::Red}, {C::Blue, C::Blue, C::Blue}, {C::Blue}}, 2);
    Board board(level);
    board.frames(1);
    board.tap(1);
    board.seconds(1.0);
    board.tap(0); // frame 0
    board.frames(1);
    board.tap(3); // frame 2
    board.frames(51);
    board.tap(2); // frame 54
    board.frames(108 - 54);
    EXPECT_FALSE(board.pole(0).completed);
    EXPECT_FALSE(board.pole(2).completed);
    board.frames(1); // frame 109
    EXPECT_TRUE(board.pole(0).completed);
    EXPECT_TRUE(board.pole(2).completed);
    GameManager& gm = board.round();
    EXPECT_EQ(gm.FinishedPoleList, (std::vector<engine::Handle<PoleScript>>{board.pole(0), board.pole(2)}));
    board.frames(59);
    EXPECT_EQ(gm.NumberOfColorCompleted, 0);
    board.frames(1); // frame 169: both counted
    EXPECT_EQ(gm.NumberOfColorCompleted, 2);
    const auto clips = board.clips();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "PoleCompleted"), 2);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "Winning"), 1);
    EXPECT_EQ(board.prefs->getInt("Level", 0), 1); // the progress advanced once
    board.frames(Board::framesFor(3.0) - 1);
    EXPECT_FALSE(board.winShowing());
    board.frames(1);
    EXPECT_TRUE(board.winShowing());
    BoardState model(level);
    model.apply(1, 0);
    model.apply(3, 2);
    expectSameAsModel(board, model, "won");
}

/// Random play, one settled move at a time, against the rules model: legal moves, drops the target
/// refuses (mismatched, full or completed), the source tapped again, first taps that lift nothing.
/// The lift is sometimes still running when the drop comes.
void playRandomly(const LevelData& level, std::uint64_t seed, int steps, const std::string& name) {
    Board board(level);
    board.frames(1);
    BoardState model(level);
    Pcg32 random(seed);
    const int poles = model.poleCount();
    const double settleSec = 0.45 * level.capacity + 0.4;
    for (int step = 0; step < steps && !model.won(); ++step) {
        const std::string where = name + " step " + std::to_string(step);
        std::vector<int> sources;
        std::vector<int> idle;
        for (int p = 0; p < poles; ++p) {
            (model.runLength(p) > 0 ? sources : idle).push_back(p);
        }
        if (sources.empty()) {
            break;
        }
        if (!idle.empty() && random.below(6) == 0) {
            board.tap(idle[random.below(static_cast<std::uint32_t>(idle.size()))]);
            board.frames(1);
            EXPECT_FALSE(board.round().Upward) << where;
            continue;
        }
        const std::vector<Move> legal = model.legalMoves();
        if (legal.empty()) {
            break; // nothing but refused drops left
        }
        Move move;
        if (random.below(3) != 0) {
            move = legal[random.below(static_cast<std::uint32_t>(legal.size()))];
        } else {
            move.from = sources[random.below(static_cast<std::uint32_t>(sources.size()))];
            move.to = static_cast<int>(random.below(static_cast<std::uint32_t>(poles)));
        }
        board.tap(move.from);
        EXPECT_TRUE(board.round().Upward) << where;
        board.seconds(random.below(2) == 0 ? 0.1 : 0.6);
        board.tap(move.to);
        model.apply(move);
        EXPECT_FALSE(board.round().Upward) << where;
        board.seconds(settleSec);
        expectSameAsModel(board, model, where + " (" + std::to_string(move.from) + " to " + std::to_string(move.to) + ")");
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    board.seconds(settleSec);
    expectRingsInTheirSlots(board, poles);
    board.seconds(4.0);
    EXPECT_EQ(board.winShowing(), model.won()) << name;
}

TEST(MovePatterns, RandomPlayAgreesWithTheRulesModelOnShippedLevels) {
    const LevelFile::Listing listing = LevelFile::list(PIRROWICK_LEVELS_DIR);
    ASSERT_FALSE(listing.error);
    int played = 0;
    int withHidden = 0;
    int withBlocks = 0;
    for (std::size_t i = 0; i < listing.files.size(); i += 7) {
        const LevelFile::Result loaded = LevelFile::load(listing.files[i]);
        ASSERT_TRUE(loaded.level) << *loaded.error;
        const LevelData& level = *loaded.level;
        if (level.training || level.guide) {
            continue; // the tutorial and the guide restrict which pole may be tapped
        }
        withHidden += level.hiddenRings ? 1 : 0;
        withBlocks += level.blocks.empty() ? 0 : 1;
        playRandomly(level, 1000 + i, 60, listing.files[i].filename().string());
        ++played;
    }
    EXPECT_GE(played, 15);
    EXPECT_GE(withHidden, 3);
    EXPECT_GE(withBlocks, 3);
}

} // namespace
} // namespace pirrowick::testing
