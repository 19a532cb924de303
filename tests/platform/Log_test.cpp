/*
 * Checks that a log capture keeps lines in order and by level, and that captures can be nested.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"

using namespace pirrowick::engine;

TEST(LogCapture, KeepsLinesInOrderWithTheirLevels) {
    LogCapture capture(true);
    Log::debug("clicked");
    Log::warning("slow");
    Log::error("Stack is empty!");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"clicked", "slow", "Stack is empty!"}));
    EXPECT_EQ(capture.lines(LogLevel::Error), std::vector<std::string>{"Stack is empty!"});
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "slow"));
    // The text was logged, but as a warning: text and level must both match.
    EXPECT_FALSE(capture.contains(LogLevel::Debug, "slow"));
}

TEST(LogCapture, SeesNothingAfterItEnds) {
    LogCapture outer(true);
    {
        LogCapture inner(true);
        Log::debug("both");
        EXPECT_EQ(inner.count("both"), 1);
    }
    Log::debug("outer only");
    // An inner capture doesn't take lines away from the outer one, and the outer one goes on
    // recording after the inner one has ended.
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"both", "outer only"}));
}
