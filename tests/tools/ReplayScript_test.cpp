/*
 * Checks the parser that turns replay text into timed commands. Good scripts must give the
 * commands in order with their source lines; for bad ones a table of cases checks the start of the
 * error text and that no commands are returned.
 */
#include "replay/ReplayScript.hpp"

#include <gtest/gtest.h>

namespace pirrowick {
namespace {

TEST(ReplayScript, ReadsTapsUndoAndNewPoleInOrder) {
    const auto result = ReplayScript::parse("0.5 tap 0\n1 tap 2\n\n# a note\n  2.25   undo \n3 newpole\r\n");
    ASSERT_FALSE(result.error) << *result.error;
    ASSERT_EQ(result.commands.size(), 4u);
    EXPECT_DOUBLE_EQ(result.commands[0].atSec, 0.5);
    EXPECT_EQ(result.commands[0].action, ReplayAction::Tap);
    EXPECT_EQ(result.commands[0].pole, 0);
    EXPECT_EQ(result.commands[1].pole, 2);
    EXPECT_EQ(result.commands[2].action, ReplayAction::Undo);
    EXPECT_EQ(result.commands[2].line, 5);
    EXPECT_DOUBLE_EQ(result.commands[2].atSec, 2.25);
    EXPECT_EQ(result.commands[3].action, ReplayAction::NewPole);
    EXPECT_EQ(result.commands[3].line, 6);
}

// Only a time earlier than the previous one is an error.
TEST(ReplayScript, EqualTimesAreAllowed) {
    const auto result = ReplayScript::parse("1 tap 0\n1 tap 1\n");
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.commands.size(), 2u);
}

// The name becomes part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
struct BadLine {
    const char* name;
    const char* script;
    const char* expected; // start of the error text
};

class ReplayScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ReplayScriptErrors, NameTheLineAndKeepNoCommands) {
    const auto result = ReplayScript::parse(GetParam().script);
    ASSERT_TRUE(result.error);
    // In UnknownVerb the first line is valid, yet its tap must be dropped too: a script is taken
    // whole or not at all.
    EXPECT_TRUE(result.commands.empty());
    EXPECT_EQ(result.error->rfind(GetParam().expected, 0), 0u) << *result.error;
}

// InfiniteTime matters because common number parsers accept "inf". UndoWithArgument starts with
// two blank lines to prove that errors count them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayScriptErrors,
    testing::Values(BadLine{"UnknownVerb", "1 tap 0\n2 jump 1\n", "line 2: unknown command"},
                    BadLine{"NegativeTime", "-1 tap 0\n", "line 1: bad time"},
                    BadLine{"TimeNotANumber", "soon tap 0\n", "line 1: bad time"},
                    BadLine{"InfiniteTime", "inf tap 0\n", "line 1: bad time"},
                    BadLine{"TimeGoesBack", "2 tap 0\n1 tap 1\n", "line 2: time 1 is earlier"},
                    BadLine{"TapWithoutPole", "1 tap\n", "line 1: tap needs exactly one pole"},
                    BadLine{"TapTwoPoles", "1 tap 1 2\n", "line 1: tap needs exactly one pole"},
                    BadLine{"NegativePole", "1 tap -1\n", "line 1: bad pole index"},
                    BadLine{"PoleNotANumber", "1 tap one\n", "line 1: bad pole index"},
                    BadLine{"UndoWithArgument", "\n\n1 undo 3\n", "line 3: undo takes no argument"},
                    BadLine{"OnlyATime", "1\n", "line 1: missing command"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pirrowick
