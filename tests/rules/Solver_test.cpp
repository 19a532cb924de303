/*
 * Checks the level solver against a second, simpler search. Small random levels are solved both by
 * Solver and by a breadth-first search over BoardState; the two must agree on solvability and on
 * shortest length, and the solver's moves are replayed on a fresh board. Larger generated levels
 * compare the solver with its own unguided mode. Hand-written levels then pin down the result
 * statuses, the pole numbering and the limit of the packed form.
 */
#include <gtest/gtest.h>

#include <deque>
#include <unordered_map>

#include "puzzle/rules/BoardState.hpp"
#include "puzzle/rules/LevelFile.hpp"
#include "puzzle/rules/LevelGenerator.hpp"
#include "puzzle/rules/Pcg32.hpp"
#include "puzzle/rules/Solver.hpp"

using namespace pirrowick;

namespace {

// ADD_FAILURE marks the test as failed but does not stop it, so a level is still returned: an
// empty one, since the result holds an error instead.
LevelData parse(const std::string& json) {
    auto result = LevelFile::parse(json, "test.json");
    if (result.error) {
        ADD_FAILURE() << *result.error;
        return {};
    }
    return *result.level;
}

// Writes three characters per ring and two per pole. The '!' or '|' closes a pole's ring list, so
// the same rings split differently between poles give another key. Poles are written in order, so
// boards that differ only by swapped poles count as separate states.
std::string keyOf(const BoardState& board) {
    std::string key;
    for (int p = 0; p < board.poleCount(); ++p) {
        for (const RingState& ring : board.rings(p)) {
            key += static_cast<char>('a' + colourValue(ring.colour));
            key += static_cast<char>('a' + colourValue(ring.secondColour));
            key += ring.hidden ? 'h' : 's';
        }
        key += board.completed(p) ? '!' : '|';
        key += board.blocked(p) ? 'b' : '-';
    }
    return key;
}

// An answer of "not solvable" counts only when exhausted is true; otherwise the search stopped at
// its limit and nothing is known. length stays -1 unless a win was found.
struct Reference {
    bool solvable = false;
    bool exhausted = false; ///< the whole space fitted within the limit
    int length = -1;
};

/// Breadth-first search over the plain rules model: no packing, no alike poles, no lower bound.
Reference referenceSolve(const LevelData& level, std::size_t limit = 300000) {
    Reference reference;
    // Serves both as the set of boards seen and as their distance from the start. Each board is
    // entered here before it is queued, so the at() lookup below finds it.
    std::unordered_map<std::string, int> depth;
    std::deque<BoardState> queue;
    BoardState start(level);
    depth.emplace(keyOf(start), 0);
    queue.push_back(start);
    while (!queue.empty()) {
        BoardState board = queue.front();
        queue.pop_front();
        const int d = depth.at(keyOf(board));
        // The queue hands out boards in order of depth, so the first won board taken from it has
        // the fewest moves.
        if (board.won()) {
            reference.solvable = true;
            // Set although the queue may still hold boards: a win is a definite answer, and the
            // caller skips only levels without one.
            reference.exhausted = true;
            reference.length = d;
            return reference;
        }
        for (const Move& move : board.legalMoves()) {
            BoardState next = board;
            next.apply(move);
            // emplace changes nothing when the key exists, so the first and smallest depth is kept
            // and a repeated board is not queued again.
            if (depth.emplace(keyOf(next), d + 1).second) {
                if (depth.size() > limit) {
                    return reference;
                }
                queue.push_back(std::move(next));
            }
        }
    }
    reference.exhausted = true;
    return reference;
}

// The win must come exactly with the last move: a move made after the win, or one that moves no
// ring, fails the replay. An empty list passes only if the start is already won.
bool replayWins(const LevelData& level, const std::vector<Move>& moves) {
    BoardState board(level);
    for (const Move& move : moves) {
        if (board.won() || board.apply(move).moved == 0) {
            return false;
        }
    }
    return board.won();
}

/// A small random level exercising every rule: uneven colour counts, hidden rings with looks that may
/// be colours in play, bars, poles that start sorted.
LevelData randomLevel(std::uint64_t seed, bool standardCounts) {
    Pcg32 random(seed, 77);
    LevelData level;
    level.capacity = 2 + static_cast<int>(random.below(3)); // 2 ... 4
    const int colours = 2 + static_cast<int>(random.below(2));
    const int empty = 1 + static_cast<int>(random.below(2));
    std::vector<ColourEnum> rings;
    for (int c = 0; c < colours; ++c) {
        // Uneven counts run from 1 to capacity + 2, so a colour may fall short of a full pole or
        // overfill one. With capacity 4 that is 1 to 6 rings.
        const int count = standardCounts ? level.capacity : 1 + static_cast<int>(random.below(
                                                                    static_cast<std::uint32_t>(level.capacity + 2)));
        rings.insert(rings.end(), static_cast<std::size_t>(count), kAllColours[static_cast<std::size_t>(c)]);
    }
    random.shuffle(rings.data(), rings.size());
    const int poles = colours + empty;
    level.poles.assign(static_cast<std::size_t>(poles), {});
    for (const ColourEnum ring : rings) {
        // The tries are bounded because the rings may not all fit: three colours at capacity 2 can
        // give 12 rings for 4 poles with 8 slots. A ring that finds no room is left out.
        for (int tries = 0; tries < 64; ++tries) {
            auto& pole = level.poles[random.below(static_cast<std::uint32_t>(poles))];
            if (static_cast<int>(pole.size()) < level.capacity) {
                pole.push_back(ring);
                break;
            }
        }
    }
    level.colours = standardCounts ? colours : 1 + static_cast<int>(random.below(2));
    level.hiddenRings = random.below(2) == 1;
    for (const auto& pole : level.poles) {
        // One look per ring, in the same order as the pole. Levels with standard counts keep them
        // all black.
        std::vector<ColourEnum> looks(pole.size(), ColourEnum::black);
        for (auto& look : looks) {
            if (!standardCounts && random.below(3) == 0) {
                look = kAllColours[random.below(static_cast<std::uint32_t>(colours))];
            }
        }
        level.hiddenAs.push_back(looks);
    }
    if (random.below(2) == 1) {
        const int a = static_cast<int>(random.below(static_cast<std::uint32_t>(poles)));
        // The offset lies between 1 and poles - 1, so b is never a. With 4 poles and a = 3, a draw
        // of 0 gives pole 0 and a draw of 2 gives pole 2.
        const int b = (a + 1 + static_cast<int>(random.below(static_cast<std::uint32_t>(poles - 1)))) % poles;
        const int lowest = static_cast<int>(std::min(level.poles[static_cast<std::size_t>(a)].size(),
                                                     level.poles[static_cast<std::size_t>(b)].size()));
        // The bar's last value stays below the shorter pole's ring count. An empty pole means no
        // bar, which also keeps below() from being asked for a number under 0.
        if (lowest >= 1) {
            level.blocks.push_back(LevelBlock{a, b, static_cast<int>(random.below(static_cast<std::uint32_t>(lowest)))});
        }
    }
    return level;
}

} // namespace

TEST(Solver, MatchesABreadthFirstSearchOfTheRulesModel) {
    int solvable = 0;
    int unsolvable = 0;
    for (std::uint64_t seed = 1; seed <= 160; ++seed) {
        const bool standard = seed % 2 == 0;
        const LevelData level = randomLevel(seed, standard);
        ASSERT_FALSE(LevelFile::check(level)) << *LevelFile::check(level) << "\n" << LevelFile::write(level);
        const Reference reference = referenceSolve(level);
        // Without a definite reference answer there is nothing to compare, so the level counts
        // towards neither total.
        if (!reference.exhausted) {
            continue;
        }
        const SolveResult result = Solver::solve(level);
        SCOPED_TRACE(LevelFile::write(level));
        if (reference.solvable) {
            ++solvable;
            ASSERT_EQ(result.status, SolveStatus::Solved);
            EXPECT_EQ(static_cast<int>(result.moves.size()), reference.length);
            EXPECT_TRUE(replayWins(level, result.moves));
        } else {
            ++unsolvable;
            EXPECT_EQ(result.status, SolveStatus::Unsolvable);
        }
    }
    // The sample must exercise both answers.
    EXPECT_GT(solvable, 40);
    EXPECT_GT(unsolvable, 5);
}

TEST(Solver, TheLowerBoundNeverChangesTheLength) {
    // Larger generated levels, every feature: the guided search must find solutions exactly as short as
    // the unguided breadth-first search.
    struct Case {
        int colours;
        int empty;
        bool hidden;
        int blocks;
    };
    // Seven shapes with six seeds each make 42 levels.
    const Case cases[] = {{4, 2, false, 0}, {5, 2, false, 0}, {4, 1, false, 0}, {5, 2, true, 0},
                          {4, 2, false, 1}, {5, 2, true, 2},  {6, 2, false, 0}};
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            LevelGenerator::Params params;
            params.seed = seed;
            params.colours = c.colours;
            params.capacity = 4;
            params.empty = c.empty;
            params.hiddenRings = c.hidden;
            params.blocks = c.blocks;
            const auto generated = LevelGenerator::generate(params);
            ASSERT_TRUE(generated.level) << *generated.error;
            SolverOptions plain;
            plain.useLowerBound = false;
            const SolveResult guided = Solver::solve(*generated.level);
            const SolveResult breadth = Solver::solve(*generated.level, plain);
            SCOPED_TRACE(LevelFile::write(*generated.level));
            ASSERT_EQ(guided.status, SolveStatus::Solved);
            ASSERT_EQ(breadth.status, SolveStatus::Solved);
            EXPECT_EQ(guided.moves.size(), breadth.moves.size());
            // A bound may only prune: the guided search can tie with the plain one but must not
            // explore more states.
            EXPECT_LE(guided.statesExplored, breadth.statesExplored);
            EXPECT_TRUE(replayWins(*generated.level, guided.moves));
        }
    }
}

TEST(Solver, ProvesALevelUnsolvableOnlyBySearchingItAll) {
    // Two mixed full poles and nowhere to go: no drop at all.
    const LevelData stuck = parse(R"({"capacity": 2, "colours": 2, "poles": [["Red", "Blue"], ["Blue", "Red"]]})");
    const SolveResult none = Solver::solve(stuck);
    EXPECT_EQ(none.status, SolveStatus::Unsolvable);
    // The start itself is the one state explored.
    EXPECT_EQ(none.statesExplored, 1u);

    // Drops exist, but Blue has too few rings for a second completed pole.
    const LevelData short_ = parse(R"({"capacity": 2, "colours": 2, "poles": [["Red", "Blue"], ["Red"], []]})");
    const SolveResult exhausted = Solver::solve(short_);
    EXPECT_EQ(exhausted.status, SolveStatus::Unsolvable);
    EXPECT_GT(exhausted.statesExplored, 1u);

    // A search cut short says so, never "unsolvable".
    LevelGenerator::Params params;
    params.colours = 8;
    const auto generated = LevelGenerator::generate(params);
    ASSERT_TRUE(generated.level);
    SolverOptions tiny;
    tiny.maxStates = 5;
    const SolveResult cut = Solver::solve(*generated.level, tiny);
    EXPECT_EQ(cut.status, SolveStatus::GaveUp);
    // No partial path is handed back when the search stops early.
    EXPECT_TRUE(cut.moves.empty());
}

TEST(Solver, NeedsOneDropToLandAPoleThatStartsSorted) {
    const LevelData level = parse(R"({"capacity": 3, "colours": 1, "poles": [["Gold", "Gold", "Gold"], []]})");
    const SolveResult result = Solver::solve(level);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    // The sorted start is not yet a win, so the shortest answer is one move and not an empty list.
    EXPECT_EQ(result.moves, (std::vector<Move>{{0, 1}}));
}

TEST(Solver, AnswersInTheLevelsOwnPoleNumbers) {
    // Alike poles are one to the search; the answer still names the poles of the file.
    const LevelData level = parse(R"({"capacity": 2, "colours": 2,
        "poles": [[], ["Red", "Blue"], [], ["Blue", "Red"]]})");
    const SolveResult result = Solver::solve(level);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    // One way: pole 1's top ring goes to empty pole 0, pole 3's top ring joins its match on pole
    // 1, and pole 3's last ring joins pole 0.
    EXPECT_EQ(result.moves.size(), 3u);
    EXPECT_TRUE(replayWins(level, result.moves));
}

TEST(Solver, IsDeterministic) {
    LevelGenerator::Params params;
    params.seed = 11;
    params.colours = 9;
    params.hiddenRings = true;
    params.blocks = 1;
    const auto generated = LevelGenerator::generate(params);
    ASSERT_TRUE(generated.level);
    const SolveResult first = Solver::solve(*generated.level);
    const SolveResult second = Solver::solve(*generated.level);
    EXPECT_EQ(first.moves, second.moves);
    // The counts are compared too, since two different searches could still end in the same moves.
    EXPECT_EQ(first.statesExplored, second.statesExplored);
    EXPECT_EQ(first.statesStored, second.statesStored);
}

TEST(Solver, RefusesALevelTooWideForItsPackedForm) {
    // Poles of 12 slots with more than 19 distinct hidden looks need more than 64 bits per pole.
    LevelData level;
    level.capacity = 12;
    level.colours = 2;
    level.hiddenRings = true;
    for (int p = 0; p < 2; ++p) {
        std::vector<ColourEnum> rings;
        std::vector<ColourEnum> looks;
        for (int r = 0; r < 12; ++r) {
            rings.push_back(kAllColours[static_cast<std::size_t>(r)]);
            // Adding p gives the same ring colour another look on each pole: colour 0 hides behind
            // look 1 on pole 0 and look 2 on pole 1. The two poles thus hold 24 different pairs of
            // ring and look.
            looks.push_back(kAllColours[static_cast<std::size_t>((r + 1 + p) % kColourCount)]);
        }
        level.poles.push_back(rings);
        level.hiddenAs.push_back(looks);
    }
    level.poles.emplace_back();
    level.hiddenAs.emplace_back();
    // The level passes the format's own check, so the refusal below comes from the solver.
    ASSERT_FALSE(LevelFile::check(level));
    const SolveResult result = Solver::solve(level);
    EXPECT_EQ(result.status, SolveStatus::Unsupported);
    EXPECT_NE(result.detail.find("hidden looks"), std::string::npos) << result.detail;
}
