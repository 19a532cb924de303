/*
 * Checks which screen follows a finished level and which one the start screen opens, without
 * loading any. LevelChaining takes the random draw as a callback, so the tests pass one that
 * records the range it was asked for and returns its lower end. That makes each result predictable
 * and shows whether a draw took place at all.
 */
#include "puzzle/LevelChaining.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace pirrowick {
namespace {

using Rule = LevelChaining::Rule;

struct ChainCase {
    const char* name;
    Rule rule;
    int level;
    int buildCount;
    int current;
    // Cases with -1 must also fill drawRange, which the test then dereferences.
    int expectedNext;                           ///< -1: a draw
    std::optional<std::pair<int, int>> drawRange; ///< both included
};

class LevelChainingTable : public testing::TestWithParam<ChainCase> {};

TEST_P(LevelChainingTable, GoesOnInOrderOrDrawsFromTheRightRange) {
    const ChainCase& c = GetParam();
    std::optional<std::pair<int, int>> asked;
    const int next = LevelChaining::next(c.rule, c.level, c.buildCount, c.current, [&](int lo, int hi) {
        // The callback's upper bound is excluded, so a call with (5, 29) is recorded as 5 to 28,
        // the form used in the table.
        asked = std::pair{lo, hi - 1};
        return lo;
    });
    if (c.expectedNext >= 0) {
        EXPECT_EQ(next, c.expectedNext);
        EXPECT_FALSE(asked);
    } else {
        ASSERT_TRUE(asked);
        EXPECT_EQ(*asked, *c.drawRange);
        EXPECT_EQ(next, c.drawRange->first);
    }
}

// A build of 30 screens: start, levels 1 ... 28, map 29.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelChainingTable,
    testing::Values(ChainCase{"NextSceneInOrderAt28", Rule::NextScene, 28, 30, 12, 13, std::nullopt},
                    ChainCase{"NextSceneDrawsAt29", Rule::NextScene, 29, 30, 12, -1, std::pair{5, 28}},
                    ChainCase{"MapRuleInOrderAt27", Rule::LoadLevelMap, 27, 30, 27, 28, std::nullopt},
                    ChainCase{"MapRuleDrawsAt28", Rule::LoadLevelMap, 28, 30, 28, -1, std::pair{5, 27}},
                    ChainCase{"MapRuleDrawsFarPast", Rule::LoadLevelMap, 500, 30, 7, -1, std::pair{5, 27}},
                    ChainCase{"FewLevelsDrawFromAllLevels", Rule::NextScene, 3, 4, 2, -1, std::pair{1, 2}},
                    ChainCase{"FewLevelsMapRule", Rule::LoadLevelMap, 2, 4, 1, -1, std::pair{1, 1}},
                    ChainCase{"SixLevelsMapRuleKeepsFive", Rule::LoadLevelMap, 9, 8, 6, -1, std::pair{5, 5}}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST(LevelChaining, TheStartScreenLoadsTheStoredLevelOrDrawsFromTenOn) {
    std::optional<std::pair<int, int>> asked;
    auto draw = [&](int lo, int hi) {
        asked = std::pair{lo, hi - 1};
        return lo;
    };
    EXPECT_EQ(LevelChaining::start(7, 30, draw), 7);
    EXPECT_EQ(LevelChaining::start(29, 30, draw), 29);
    EXPECT_FALSE(asked);
    // 40 is past the last index of a 30-screen build, so a level is drawn. The range ends at 28
    // because index 29 is the map, although a stored 29 is still loaded as it stands.
    EXPECT_EQ(LevelChaining::start(40, 30, draw), 10);
    EXPECT_EQ(asked, (std::pair{10, 28}));
    // A build with fewer than ten levels still draws a level, never an index past the levels.
    EXPECT_EQ(LevelChaining::start(40, 6, draw), 1);
    EXPECT_EQ(asked, (std::pair{1, 4}));
    // A damaged stored value never sends the start screen to itself.
    EXPECT_EQ(LevelChaining::start(0, 30, draw), 1);
}

} // namespace
} // namespace pirrowick
