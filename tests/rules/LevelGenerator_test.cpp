/*
 * Checks the random numbers against fixed sequences, then the levels generated from them: equal
 * parameters must give equal text, a dealt level must pass the file checks, and the solution
 * returned with it must win when replayed. The exact values depend on the order in which random
 * numbers are drawn, so an extra draw or a changed shuffle shows up here as a different level.
 */
#include <gtest/gtest.h>

#include <map>

#include "puzzle/rules/BoardState.hpp"
#include "puzzle/rules/LevelFile.hpp"
#include "puzzle/rules/LevelGenerator.hpp"
#include "puzzle/rules/Pcg32.hpp"

using namespace pirrowick;

TEST(Pcg32, GivesThePublishedPcg32Sequence) {
    // The reference generator's demo output for pcg32_srandom_r(42, 54).
    Pcg32 random(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (const std::uint32_t value : expected) {
        EXPECT_EQ(random.next(), value);
    }
}

// The C++ standard leaves the algorithms of std::shuffle and of its distributions to each library,
// so results can be pinned like this only because shuffle and below are Pcg32's own.
TEST(Pcg32, DrawsAndShufflesTheSameOnEveryMachine) {
    Pcg32 random(2024);
    int items[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    random.shuffle(items, 10);
    EXPECT_EQ(std::vector<int>(items, items + 10), (std::vector<int>{6, 1, 5, 8, 0, 3, 9, 4, 7, 2}));

    Pcg32 bounded(5);
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 8; ++i) {
        // The bound itself is excluded: below(7) gives 0 to 6, so below(1) can only give 0.
        draws.push_back(bounded.below(7));
    }
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{5, 3, 4, 1, 2, 5, 5, 0}));
    EXPECT_EQ(bounded.below(1), 0u);
}

TEST(LevelGenerator, PrintsTheSameLevelForTheSameArguments) {
    LevelGenerator::Params params;
    params.seed = 7;
    params.colours = 5;
    params.capacity = 4;
    params.empty = 2;
    params.blocks = 1;
    params.hiddenRings = true;
    params.extraPole = 2;
    const auto result = LevelGenerator::generate(params);
    ASSERT_TRUE(result.level) << *result.error;
    // Five colours and two empty poles make seven poles. Although hiddenRings is on, no hiddenAs
    // key appears, because the looks are all the default black and write leaves those out.
    EXPECT_EQ(LevelFile::write(*result.level), R"({
  "capacity": 4,
  "colours": 5,
  "training": false,
  "hiddenRings": true,
  "poles": [
    ["Green", "Green", "Blue", "Pink"],
    ["Blue", "Red", "Yellow", "Yellow"],
    ["Yellow", "Blue", "Red", "Yellow"],
    ["Pink", "Green", "Red", "Pink"],
    ["Blue", "Green", "Pink", "Red"],
    [],
    []
  ],
  "blocks": [{"first": 1, "second": 4, "index": 0}],
  "extraPole": 2
}
)");
    // This number comes from the search for a solution, so a change in the solver can alter it
    // even when the level stays the same.
    EXPECT_EQ(result.solution.moves.size(), 18u);
}

TEST(LevelGenerator, DealsFullPolesOfShuffledColoursThatTheSolverWins) {
    // Covers a small level, a middling one, the most colours allowed with hidden rings (11) and
    // the whole palette (12).
    for (const int colours : {3, 8, 11, 12}) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            LevelGenerator::Params params;
            params.seed = seed;
            params.colours = colours;
            params.capacity = colours == 3 ? 3 : 4;
            params.empty = 2;
            params.blocks = colours == 12 ? 0 : 1;
            params.hiddenRings = colours == 11;
            const auto result = LevelGenerator::generate(params);
            ASSERT_TRUE(result.level) << *result.error;
            const LevelData& level = *result.level;
            EXPECT_FALSE(LevelFile::check(level));
            ASSERT_EQ(static_cast<int>(level.poles.size()), colours + 2);
            std::map<ColourEnum, int> counts;
            // The dealt poles come first and the empty ones after them, so the first colours poles
            // must be full.
            for (int p = 0; p < colours; ++p) {
                const auto& pole = level.poles[static_cast<std::size_t>(p)];
                ASSERT_EQ(static_cast<int>(pole.size()), params.capacity);
                // A pole already sorted at the start is not wanted in a dealt level, so at least
                // one ring must differ from the bottom one.
                EXPECT_FALSE(std::all_of(pole.begin(), pole.end(), [&](ColourEnum c) { return c == pole[0]; }))
                    << "pole " << p << " starts sorted";
                for (const ColourEnum c : pole) {
                    ++counts[c];
                }
            }
            EXPECT_TRUE(level.poles[static_cast<std::size_t>(colours)].empty());
            EXPECT_EQ(static_cast<int>(counts.size()), colours);
            for (const auto& [colour, count] : counts) {
                EXPECT_EQ(count, params.capacity);
                // Hidden rings show black by default, so a true black ring would be confusing. It
                // is dealt only when all 12 colours are asked for.
                EXPECT_TRUE(colour != ColourEnum::black || colours == 12) << "black is kept for hidden rings";
            }
            for (const LevelBlock& block : level.blocks) {
                EXPECT_LT(block.first, colours);
                EXPECT_LT(block.second, colours);
                // Leaves at least one ring above the bar on a full pole: with capacity 4 the
                // highest index is 2, which puts three rings beneath and one above.
                EXPECT_LE(block.index, params.capacity - 2);
            }
            EXPECT_EQ(level.hiddenRings, params.hiddenRings);
            ASSERT_EQ(result.solution.status, SolveStatus::Solved);
            // Replays the solution from the starting position, so the win does not rest on the
            // solver's word alone.
            BoardState board(level);
            for (const Move& move : result.solution.moves) {
                ASSERT_GT(board.apply(move).moved, 0);
            }
            EXPECT_TRUE(board.won());
        }
    }
}

TEST(LevelGenerator, RefusesParametersThatMakeNoLevel) {
    // Fields not named in a row keep their defaults. A bar spans two poles and no pole may have
    // two bars, so four colours allow at most 4 / 2 = 2 blocks.
    const std::pair<LevelGenerator::Params, const char*> cases[] = {
        {{.colours = 0}, "colours must be from 1 to 12"},
        {{.colours = 13}, "colours must be from 1 to 12"},
        {{.capacity = 13}, "capacity must be from 1 to 12"},
        {{.colours = 12, .empty = 13}, "empty must be from 0 to 12"},
        {{.colours = 12, .hiddenRings = true}, "at most 11 colours"},
        {{.colours = 4, .blocks = 3}, "blocks must be from 0 to 2"},
        {{.capacity = 4, .extraPole = 4}, "extraPole must be from 0 to 3"},
    };
    for (const auto& [params, fault] : cases) {
        const auto message = LevelGenerator::checkParams(params);
        ASSERT_TRUE(message) << fault;
        EXPECT_NE(message->find(fault), std::string::npos) << *message;
        // generate refuses the same parameters by itself, so a caller need not run checkParams
        // first.
        const auto result = LevelGenerator::generate(params);
        EXPECT_FALSE(result.level);
        EXPECT_TRUE(result.error);
    }
}

TEST(LevelGenerator, GivesUpWhenNoCandidateIsSolvable) {
    // No empty pole and full mixed poles: no drop is ever possible.
    LevelGenerator::Params params;
    params.colours = 3;
    params.capacity = 3;
    params.empty = 0;
    // A small limit keeps the test quick. The same number must come back in the message and in
    // attempts, as no candidate can succeed.
    params.maxAttempts = 3;
    const auto result = LevelGenerator::generate(params);
    EXPECT_FALSE(result.level);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, "no solvable level in 3 attempts");
    EXPECT_EQ(result.attempts, 3);
}
