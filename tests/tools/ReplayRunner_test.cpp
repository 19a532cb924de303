/*
 * Plays timed tap scripts against whole levels and checks the outcome: final poles, completion
 * order, win time, log and counters. Scripts pass through ReplayScript::parse before
 * ReplayRunner::run gets them, so these tests rely on the parser too. Small levels are built by
 * hand; the shipped ones are loaded from disk, solved, and the solution is turned back into a
 * script. Runs are given fresh in-memory preferences, so that no saved progress leaks from one
 * into another.
 */
#include "replay/ReplayRunner.hpp"

#include "platform/prefs/MemoryPreferences.hpp"
#include "puzzle/rules/LevelFile.hpp"
#include "puzzle/rules/Solver.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace pirrowick {
namespace {

using C = ColourEnum;

std::vector<ReplayCommand> script(const std::string& text) {
    ReplayScript::Result parsed = ReplayScript::parse(text);
    // The streamed message is evaluated only when the expectation fails, which is exactly when
    // error holds a value to dereference.
    EXPECT_FALSE(parsed.error) << *parsed.error;
    return parsed.commands;
}

// Each pole is listed from the bottom up, so the last colour is the ring a tap lifts. Capacity is
// fixed at 4, which means a colour needs four rings to complete a pole.
LevelData level(std::vector<std::vector<C>> poles, int colours, int extraPole = 0) {
    LevelData out;
    out.capacity = 4;
    out.colours = colours;
    out.poles = std::move(poles);
    out.extraPole = extraPole;
    return out;
}

/// Taps two seconds apart, two per drop, as a player following the solver would.
std::string solutionScript(const std::vector<Move>& moves) {
    std::string text;
    double at = 1.0;
    for (const Move& move : moves) {
        text += std::to_string(at) + " tap " + std::to_string(move.from) + "\n";
        text += std::to_string(at + 2.0) + " tap " + std::to_string(move.to) + "\n";
        at += 4.0;
    }
    return text;
}

TEST(ReplayRunner, ABlockAndHiddenRingsLevelIsWonAtTheTimeTheWinSequenceGives) {
    // A bar holds the bottom Blue of poles 0 and 1; every ring but the top ones starts hidden.
    LevelData data = level({{C::Blue, C::Red, C::Red}, {C::Blue, C::Red, C::Red}, {C::Blue, C::Blue}, {}}, 2);
    data.hiddenRings = true;
    data.hiddenAs = {{C::black, C::black, C::black}, {C::black, C::black, C::black}, {C::black, C::black}, {}};
    data.blocks.push_back(LevelBlock{0, 1, 0});
    engine::MemoryPreferences prefs;
    // Each pair of taps carries one ring, since the Red below the top one is still hidden when the
    // first is lifted. Four pairs gather the Reds on pole 3, two bring the Blues of pole 2 to pole
    // 1, and the last moves the Blue of pole 0. Hence pole 3 completes first and pole 1 second.
    const ReplayOutcome outcome = ReplayRunner::run(data,
                                                    script("1 tap 0\n3 tap 3\n5 tap 0\n7 tap 3\n"
                                                           "9 tap 1\n11 tap 3\n13 tap 1\n15 tap 3\n"
                                                           "17 tap 2\n19 tap 1\n21 tap 2\n23 tap 1\n"
                                                           "25 tap 0\n27 tap 1\n"),
                                                    prefs, {});
    ASSERT_TRUE(outcome.won) << outcome.toJson();
    EXPECT_EQ(outcome.completed, (std::vector<int>{3, 1}));
    EXPECT_EQ(outcome.poles, (std::vector<std::vector<std::string>>{
                                 {}, {"Blue", "Blue", "Blue", "Blue"}, {}, {"Red", "Red", "Red", "Red"}}));
    // The last drop lands one ring: 0.2 s + 0.25 s, a frame, 0.5 s to the count, then 1 s and 2 s.
    ASSERT_TRUE(outcome.winScreenAt);
    const double frame = 1.0 / 120.0;
    // The sum is about 30.958 s. A tolerance of half a frame, about 0.004 s, makes the test fail
    // if any stage of the win sequence shifts by a single frame.
    EXPECT_NEAR(*outcome.winScreenAt, 27.0 + 0.45 + frame + 0.5 + 3.0, frame / 2) << outcome.toJson();
    const auto& log = outcome.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "checkBlock"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Block"), log.end());
    EXPECT_EQ(outcome.newPoleCount, 1);
    EXPECT_EQ(outcome.level, 1);
    EXPECT_EQ(outcome.levelnumber, 1);
}

TEST(ReplayRunner, ReportsTheBoardAsJsonWithNullWhenNeverWon) {
    engine::MemoryPreferences prefs;
    const ReplayOutcome outcome =
        ReplayRunner::run(level({{C::Red, C::Blue}, {}}, 2), script("0.5 tap 0\n1 tap 1\n"), prefs, {0.01, 2.0});
    const nlohmann::json json = nlohmann::json::parse(outcome.toJson());
    EXPECT_EQ(json["poles"], nlohmann::json::parse(R"([["Red"],["Blue"]])"));
    EXPECT_TRUE(json["winScreenAt"].is_null());
    EXPECT_EQ(json["won"], false);
    EXPECT_EQ(json["completed"], nlohmann::json::array());
    std::vector<std::string> keys;
    // nlohmann::json sorts its keys, so the order in which they were written can be seen only by
    // parsing again as ordered_json.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(outcome.toJson());
    for (auto it = ordered.begin(); it != ordered.end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"poles", "completed", "won", "winScreenAt", "log", "newPoleCount",
                                              "level", "levelnumber"}));
}

TEST(ReplayRunner, RefusesATapOnAPoleTheLevelDoesNotHave) {
    // With two poles and extraPole 2, index 2 is accepted and 3 refused, so extraPole is not the
    // number of poles added. The check accepts pole 2 without a newpole command before it.
    const LevelData data = level({{C::Red}, {}}, 1, 2);
    EXPECT_FALSE(ReplayRunner::check(data, script("1 tap 2\n")));
    const auto error = ReplayRunner::check(data, script("1 tap 0\n2 tap 3\n"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->rfind("line 2: pole 3 does not exist", 0), 0u) << *error;
}

TEST(ReplayRunner, UndoAndTheFreeExtraPoleThroughTheirButtons) {
    engine::MemoryPreferences prefs;
    const ReplayOutcome outcome = ReplayRunner::run(level({{C::Red, C::Blue}, {C::Blue, C::Red}, {}}, 2, 2),
                                                    script("1 tap 0\n2 tap 2\n4 undo\n8 newpole\n9 tap 1\n10 tap 3\n"),
                                                    prefs, {});
    ASSERT_EQ(outcome.poles.size(), 4u) << outcome.toJson();
    EXPECT_EQ(outcome.poles[0], (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(outcome.poles[1], (std::vector<std::string>{"Blue"}));
    EXPECT_EQ(outcome.poles[3], (std::vector<std::string>{"Red"}));
    EXPECT_EQ(outcome.newPoleCount, 0);
}

TEST(ReplayRunner, TheSolversShortestSolutionsWinTheShippedLevels) {
    const LevelFile::Listing listing = LevelFile::list(PIRROWICK_LEVELS_DIR);
    ASSERT_FALSE(listing.error);
    // Without this an empty folder would pass, as the loop would not run and both counts would be
    // 0.
    ASSERT_FALSE(listing.files.empty());
    int played = 0;
    for (const std::filesystem::path& file : listing.files) {
        const LevelFile::Result loaded = LevelFile::load(file);
        ASSERT_TRUE(loaded.level) << *loaded.error;
        const SolveResult solved = Solver::solve(*loaded.level);
        ASSERT_EQ(solved.status, SolveStatus::Solved) << file;
        engine::MemoryPreferences prefs;
        const ReplayOutcome outcome =
            ReplayRunner::run(*loaded.level, script(solutionScript(solved.moves)), prefs, {1.0 / 120.0, 6.0});
        EXPECT_TRUE(outcome.won) << file << " " << outcome.toJson();
        ++played;
    }
    EXPECT_EQ(played, static_cast<int>(listing.files.size()));
}

} // namespace
} // namespace pirrowick
