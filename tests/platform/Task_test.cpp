/*
 * Checks how coroutine tasks started on a component run, wait, nest and end. A test starts a small
 * Task on a Host, steps frames with the driver and looks at what the task left behind, either an
 * int reached through a pointer or a line in the shared journal. The part before the first wait
 * runs inside startTask(), and the later parts run while the driver steps. A task can also be
 * ended from outside, by stop() on its handle or by deactivating or destroying its object, and an
 * exception ends it too.
 */
#include "EngineTestSupport.hpp"
#include "platform/Log.hpp"
#include "platform/TaskWaits.hpp"

#include <gtest/gtest.h>

using namespace pirrowick::engine;
using pirrowick::engine::testing::Journal;

namespace {

// Has no behaviour of its own. Tasks are started through a component, and the active state of its
// object decides whether they may run.
struct Host final : Component {};

// The declaration order matters: driver, object and host are each built from a member above them.
// The journal is a shared_ptr so that a task still suspended when the fixture goes away holds its
// own reference to it.
struct TaskTest : ::testing::Test {
    Engine engine;
    FrameDriver driver{engine}; // 1/120 s
    GameObject& object = engine.scene().createObject("Host");
    Host& host = object.addComponent<Host>();
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    std::int64_t frame() const { return engine.time().frameCount(); }
};

// Leaves 0 for not started, 1 for waiting and 2 for finished. flag is a raw pointer, so the int
// must live until the task has ended.
Task waitThenMark(int* flag, float seconds) {
    *flag = 1;
    co_await WaitSeconds(seconds);
    *flag = 2;
}

TEST_F(TaskTest, RunsAtOnceUpToItsFirstWait) {
    int flag = 0;
    TaskHandle t = host.startTask(waitThenMark(&flag, 0.2f));
    EXPECT_EQ(flag, 1) << "what the task sets before waiting is visible to the caller";
    EXPECT_TRUE(t.isRunning());
}

TEST_F(TaskTest, WaitSecondsResumesOnTheFrameThatReachesTheTimeAndNotBefore) {
    int flag = 0;
    host.startTask(waitThenMark(&flag, 0.2f)); // 0.2 s = 24 frames of 1/120 s
    // 23 frames make about 0.192 s, just short of the wait; the 24th reaches 0.2 s.
    driver.stepFrames(23);
    EXPECT_EQ(flag, 1);
    driver.step();
    EXPECT_EQ(flag, 2);
}

TEST_F(TaskTest, ZeroSecondWaitResumesOnTheNextFrame) {
    int flag = 0;
    // Even a wait of zero suspends the task, so flag is still 1 when startTask() returns.
    host.startTask(waitThenMark(&flag, 0.0f));
    EXPECT_EQ(flag, 1);
    driver.step();
    EXPECT_EQ(flag, 2);
}

Task frames(std::shared_ptr<Journal> j, const Engine* e) {
    for (int i = 0; i < 3; ++i) {
        // Written before the wait, so the first entry is made inside startTask(), at frame 0.
        j->push_back("step@" + std::to_string(e->time().frameCount()));
        co_await NextFrame{};
    }
}

TEST_F(TaskTest, NextFrameResumesOncePerFrame) {
    host.startTask(frames(journal, &engine));
    // The third step resumes the task after its last wait and ends the loop, so there is no fourth
    // entry.
    driver.stepFrames(3);
    EXPECT_EQ(*journal, (Journal{"step@0", "step@1", "step@2"}));
}

Task gameAndReal(int* game, int* real) {
    co_await WaitSeconds(0.5f);
    *game = 1;
    (void)real;
}

Task realOnly(int* real) {
    co_await WaitRealSeconds(0.5f);
    *real = 1;
}

TEST_F(TaskTest, GameTimeWaitsStopWithTheTimeScaleRealTimeWaitsDoNot) {
    int game = 0;
    int real = 0;
    host.startTask(gameAndReal(&game, &real));
    host.startTask(realOnly(&real));
    // Both tasks are already waiting when the game clock stops. One real second then covers the
    // 0.5 s real wait, while the game wait gains nothing.
    engine.time().setTimeScale(0.0f);
    driver.advance(1.0);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    engine.time().setTimeScale(2.0f);
    driver.advance(0.25); // 30 frames at double speed: 0.5 s of game time
    EXPECT_EQ(game, 1);
}

Task fixedSteps(std::shared_ptr<Journal> j, const Engine* e) {
    for (int i = 0; i < 2; ++i) {
        // Waits first, so an entry shows the frame in which the task was resumed and not the one
        // in which it was started.
        co_await NextFixedStep{};
        j->push_back("fixed#" + std::to_string(e->time().fixedStepCount()) + "@" +
                     std::to_string(e->time().frameCount()));
    }
}

TEST_F(TaskTest, NextFixedStepFollowsTheFixedClock) {
    // Fixed step 0.02 s, frames of 0.01 s: a fixed step on every second frame.
    driver.setDeltaSec(0.01);
    host.startTask(fixedSteps(journal, &engine));
    // The fixed clock reaches 0.02 s in frame 2 and 0.04 s in frame 4. Frames 1 and 3 resume
    // nothing.
    driver.stepFrames(4);
    EXPECT_EQ(*journal, (Journal{"fixed#1@2", "fixed#2@4"}));
}

Task child(std::shared_ptr<Journal> j) {
    j->push_back("child start");
    co_await WaitSeconds(0.1f);
    j->push_back("child end");
}

Task parent(std::shared_ptr<Journal> j, const Engine* e) {
    j->push_back("parent start");
    // The child starts at once within the same call, which is why both start entries exist before
    // any frame has run.
    co_await child(j);
    j->push_back("parent after child@" + std::to_string(e->time().frameCount()));
}

TEST_F(TaskTest, AwaitingANestedTaskContinuesInTheFrameItEnds) {
    host.startTask(parent(journal, &engine));
    EXPECT_EQ(*journal, (Journal{"parent start", "child start"}));
    driver.advance(0.1); // 12 frames
    // The 12 in the last entry shows that the parent goes on in the frame its child ends, not in
    // frame 13.
    EXPECT_EQ(*journal, (Journal{"parent start", "child start", "child end", "parent after child@12"}));
}

Task immediate(std::shared_ptr<Journal> j) {
    j->push_back("immediate");
    // There is no wait here, and co_return is what makes this function a coroutine.
    co_return;
}

Task parentOfImmediate(std::shared_ptr<Journal> j) {
    co_await immediate(j);
    j->push_back("after");
}

TEST_F(TaskTest, ANestedTaskWithoutWaitsIsLikeACall) {
    // Neither task suspends, so both have finished by the time startTask() returns the handle.
    TaskHandle t = host.startTask(parentOfImmediate(journal));
    EXPECT_EQ(*journal, (Journal{"immediate", "after"}));
    EXPECT_FALSE(t.isRunning());
}

// Takes the handle of a task that is already running on its own. Awaiting it does not start
// anything, and a stop counts as an end.
Task awaitHandle(TaskHandle other, std::shared_ptr<Journal> j) {
    co_await other;
    j->push_back("other ended");
}

TEST_F(TaskTest, AwaitingAStartedTaskWaitsForItsEndIncludingAStop) {
    int flag = 0;
    TaskHandle slow = host.startTask(waitThenMark(&flag, 10.0f));
    host.startTask(awaitHandle(slow, journal));
    driver.step();
    EXPECT_TRUE(journal->empty());
    // The stopped task is over at once, without a step; the one awaiting it goes on in the next
    // step. flag stays 1 because the code after the wait never runs.
    slow.stop();
    EXPECT_FALSE(slow.isRunning());
    driver.step();
    EXPECT_EQ(*journal, Journal{"other ended"});
    EXPECT_EQ(flag, 1);
}

TEST_F(TaskTest, TasksEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    int a = 0;
    int b = 0;
    TaskHandle ta = host.startTask(waitThenMark(&a, 0.1f));
    // Ends the task within the call. Activating the object again does not revive it, so a is still
    // 1 at the end.
    object.setActive(false);
    EXPECT_FALSE(ta.isRunning());
    object.setActive(true);
    TaskHandle tb = host.startTask(waitThenMark(&b, 0.1f));
    // object and host must not be used after this. The handle can still be asked, and tb is
    // checked once a step has run.
    engine.scene().destroy(object);
    driver.step();
    EXPECT_FALSE(tb.isRunning());
    driver.advance(0.2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(TaskTest, DeactivatingAParentEndsTheTasksOfChildren) {
    // This local object hides the coroutine named child within the test.
    GameObject& child = engine.scene().createObject("Child", &object.transform());
    Host& childHost = child.addComponent<Host>();
    int flag = 0;
    TaskHandle t = childHost.startTask(waitThenMark(&flag, 0.1f));
    // The child object itself is not switched off. Its task ends because an ancestor became
    // inactive.
    object.setActive(false);
    EXPECT_FALSE(t.isRunning());
}

TEST_F(TaskTest, StartingOnAnInactiveObjectIsRefused) {
    object.setActive(false);
    int flag = 0;
    LogCapture capture(true);
    // A refused start does not run even the part before the first wait, so flag stays 0. The
    // caller still gets a handle, which reports that it is not running.
    TaskHandle t = host.startTask(waitThenMark(&flag, 0.1f));
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(capture.lines(LogLevel::Error).size(), 1u);
}

Task stopsItsOwnObject(GameObject* o, int* after) {
    co_await NextFrame{};
    o->setActive(false);
    *after = 1; // runs on to the next wait, as an engine coroutine does
    co_await NextFrame{};
    *after = 2;
}

TEST_F(TaskTest, ATaskThatDeactivatesItsObjectEndsAtItsNextWait) {
    int after = 0;
    host.startTask(stopsItsOwnObject(&object, &after));
    // The first frame deactivates the object and sets after to 1. Two more frames would bring it
    // to 2 if the task had survived its second wait.
    driver.stepFrames(3);
    EXPECT_EQ(after, 1);
}

Task throws() {
    // Puts the throw inside a later frame, not inside startTask().
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(TaskTest, AnExceptionEndsTheTaskWithAnError) {
    LogCapture capture(true);
    TaskHandle t = host.startTask(throws());
    // The exception does not leave step(). It ends the task and is logged with its message.
    driver.step();
    EXPECT_FALSE(t.isRunning());
    EXPECT_TRUE(capture.contains(LogLevel::Error, "Task ended by an exception: boom"));
}

Task untilFlag(const bool* flag, int* done) {
    // The lambda holds the pointer and not the value, so it sees the change the test makes later.
    co_await WaitUntil([flag] { return *flag; });
    *done = 1;
}

TEST_F(TaskTest, WaitUntilPollsEachFrame) {
    bool flag = false;
    int done = 0;
    host.startTask(untilFlag(&flag, &done));
    driver.stepFrames(5);
    EXPECT_EQ(done, 0);
    flag = true;
    driver.step();
    EXPECT_EQ(done, 1);
}

TEST_F(TaskTest, StoppingAParentEndsItsNestedTask) {
    TaskHandle t = host.startTask(parent(journal, &engine));
    // Parent and child count as two running tasks, and stopping the parent removes both. The 0.2 s
    // that follow would be enough for the child's 0.1 s wait, yet nothing more is journalled.
    EXPECT_EQ(engine.tasks().runningCount(), 2u);
    t.stop();
    EXPECT_EQ(engine.tasks().runningCount(), 0u);
    driver.advance(0.2);
    EXPECT_EQ(*journal, (Journal{"parent start", "child start"}));
}

} // namespace
