/*
 * Checks when a component's delayed calls run and what stops them: a cancelled handle, a cancel of
 * everything on the component, or the loss of the object. Each test schedules lambdas on the
 * fixture's host, moves time with the frame driver and then compares what the lambdas recorded.
 * Frame counts can be exact because a default driver frame lasts 1/120 s.
 */
#include "EngineTestSupport.hpp"

#include <gtest/gtest.h>

using namespace pirrowick::engine;

namespace {

struct Host final : Component {};

struct DelayedCallsTest : ::testing::Test {
    Engine engine;
    FrameDriver driver{engine};
    GameObject& object = engine.scene().createObject("Host");
    Host& host = object.addComponent<Host>();
};

TEST_F(DelayedCallsTest, FiresOnTheFrameThatReachesTheDelay) {
    int calls = 0;
    host.invokeAfter(0.5f, [&] { ++calls; });
    // 0.5 s is 60 frames of 1/120 s, so 59 frames must not be enough and the next one must fire.
    driver.stepFrames(59);
    EXPECT_EQ(calls, 0);
    driver.step();
    EXPECT_EQ(calls, 1);
    driver.advance(1.0);
    EXPECT_EQ(calls, 1) << "a delayed call runs once";
}

TEST_F(DelayedCallsTest, CancelledOrOrphanedCallsNeverRun) {
    int calls = 0;
    DelayedCall c = host.invokeAfter(0.1f, [&] { ++calls; });
    EXPECT_TRUE(c.isPending());
    c.cancel();
    EXPECT_FALSE(c.isPending());
    host.invokeAfter(0.1f, [&] { ++calls; });
    host.invokeAfter(0.1f, [&] { ++calls; });
    host.cancelInvokes();
    GameObject& other = engine.scene().createObject("Other");
    other.addComponent<Host>().invokeAfter(0.1f, [&] { ++calls; });
    engine.scene().destroy(other);
    driver.advance(0.5);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelayedCallsTest, ACallThatReschedulesItselfRunsAgainLater) {
    // The refill clock pattern: cancel any pending run, then schedule the next one.
    std::vector<std::int64_t> frames;
    DelayedCall pending;
    // The lambda refers to tick itself, so both tick and pending have to outlive the frames
    // stepped below.
    std::function<void()> tick = [&] {
        frames.push_back(engine.time().frameCount());
        pending.cancel();
        pending = host.invokeAfter(0.25f, tick);
    };
    pending = host.invokeAfter(0.25f, tick);
    driver.advance(1.0);
    // 0.25 s is 30 frames, so the 120 frames of one second hold four runs.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{30, 60, 90, 120}));
}

TEST_F(DelayedCallsTest, ZeroDelayRunsNextFrameAndEarlierDueRunsFirst) {
    std::vector<std::string> order;
    host.invokeAfter(0.02f, [&] { order.push_back("later"); });
    host.invokeAfter(0.0f, [&] { order.push_back("now"); });
    // One long frame makes both calls due together. The 0.02 s call was scheduled first, so the
    // expected order shows that due time decides, not the order of scheduling.
    driver.step(0.05);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "later"}));
}

} // namespace
