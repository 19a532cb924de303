/*
 * Pins down the order of the phases inside one engine frame and how the driver turns seconds into
 * frames and fixed steps. The order tests hang a callback on each phase, let all of them append to
 * one journal, run a single step and compare the whole list. The timing tests use small local
 * components that report through pointers to the test's variables. A change to the engine's frame
 * loop that moves a phase shows up here as a reordered journal.
 */
#include "EngineTestSupport.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/Canvas.hpp"
#include "platform/TaskWaits.hpp"
#include "platform/UiFactory.hpp"

#include <gtest/gtest.h>

using namespace pirrowick::engine;
using pirrowick::engine::testing::Journal;

namespace {

struct Probe final : Component {
    std::shared_ptr<Journal> journal;
    bool started = false;
    void start() override { journal->push_back("start"); }
    void fixedUpdate() override { journal->push_back("fixed"); }
    void update() override { journal->push_back("update"); }
};

// Takes the pointer by value so that the coroutine owns its own share of the journal while it is
// suspended. The first line is written after the first wait, and the loop has no end of its own.
Task taskProbe(std::shared_ptr<Journal> j) {
    for (;;) {
        co_await NextFrame{};
        j->push_back("task");
    }
}

TEST(FrameOrder, PhasesRunInTheFixedOrder) {
    Engine engine;
    FrameDriver driver(engine, 0.02); // one fixed step per frame
    auto journal = std::make_shared<Journal>();
    engine.frameStart().add([journal] { journal->push_back("hook"); });
    GameObject& o = engine.scene().createObject("Probe");
    auto& probe = o.addComponent<Probe>();
    // Has to be set before the first step, because the handlers use the pointer without a check.
    probe.journal = journal;
    // Started before the delayed call is scheduled, yet its line is expected after "delayed": the
    // phase decides, not the order of the requests.
    probe.startTask(taskProbe(journal));
    probe.invokeAfter(0.0f, [journal] { journal->push_back("delayed"); });
    driver.step();
    EXPECT_EQ(*journal, (Journal{"hook", "start", "fixed", "update", "delayed", "task"}));
}

struct FullProbe final : Component {
    std::shared_ptr<Journal> journal;
    void start() override { journal->push_back("start"); }
    void fixedUpdate() override { journal->push_back("fixed"); }
    void update() override { journal->push_back("update"); }
    void onPointerDown() override { journal->push_back("pointerDown"); }
    void onApplicationFocus(bool) override { journal->push_back("focus"); }
    void onDestroy() override { journal->push_back("destroy"); }
};

// Everything is queued before the one step, and partly in a different order from the expected
// journal. The button press, for example, is queued before the focus change and the pointer, but
// "click" comes after both.
TEST(FrameOrder, EveryPhaseOfAFrameInOrder) {
    Engine engine;
    FrameDriver driver(engine, 0.02);
    auto journal = std::make_shared<Journal>();
    engine.frameStart().add([journal] { journal->push_back("hook"); });
    GameObject& cam = engine.scene().createObject("Camera");
    // Ten units in front of the target at the origin, so that the pointer's ray can reach its box
    // collider.
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>();
    GameObject& target = engine.scene().createObject("Target");
    target.addComponent<BoxCollider>();
    auto& probe = target.addComponent<FullProbe>();
    probe.journal = journal;
    UiFactory ui(engine.scene());
    Canvas& canvas = ui.canvas("Canvas");
    Button& button = ui.button("Button", canvas.transform(), "B");
    button.onClick().add([journal] { journal->push_back("click"); });
    engine.screens().add("Next", [journal](Engine&) { journal->push_back("screen built"); });

    probe.startTask(taskProbe(journal));
    probe.invokeAfter(0.0f, [journal] { journal->push_back("delayed"); });
    // A zero-length tween completes in the first frame. Its callback asks for a new screen, and
    // the switch waits for the end of the frame, which gives "destroy" from the probe and then
    // "screen built".
    engine.tweens().move(target.transform(), {0, 0, 0}, 0.0f).onComplete([journal, &engine] {
        journal->push_back("tween");
        engine.screens().load(0);
    });
    // The camera carries no probe, so its own destruction leaves no line in the journal.
    engine.post([journal, &engine, &cam] {
        journal->push_back("posted");
        engine.scene().destroy(cam);
    });
    engine.ui().queuePress(button);
    engine.input().queueApplicationFocus(false);
    Vector2 point;
    // Worked out before the step, since it needs the camera that the posted call destroys during
    // the frame.
    ASSERT_TRUE(driver.screenPointOf(target, point));
    engine.input().queuePointerDown(point);
    driver.step();
    EXPECT_EQ(*journal, (Journal{"hook", "focus", "pointerDown", "click", "posted", "start", "fixed",
                                 "update", "delayed", "task", "tween", "destroy", "screen built"}));
}

TEST(FrameOrder, TimeAdvancesBeforeTheFrameRuns) {
    Engine engine;
    FrameDriver driver(engine);
    double seen = -1;
    struct TimeProbe final : Component {
        double* seen = nullptr;
        void update() override { *seen = engine().time().time(); }
    };
    engine.scene().createObject("T").addComponent<TimeProbe>().seen = &seen;
    driver.stepFrames(120);
    // The last update sees 120 frames of 1/120 s, which is 1.0. If time advanced after the
    // updates, it would see 119/120, about 0.992.
    EXPECT_NEAR(seen, 1.0, 1e-9);
    EXPECT_EQ(engine.time().frameCount(), 120);
    EXPECT_NEAR(engine.time().unscaledDeltaTime(), 1.0 / 120.0, 1e-7);
}

TEST(FrameOrder, AdvanceStepsWholeFramesCoveringTheTime) {
    Engine engine;
    FrameDriver driver(engine);
    EXPECT_EQ(driver.advance(0.5), 60);
    // A part of a frame is rounded up: 0.001 s is less than 1/120 s and still costs one whole
    // frame, while zero time costs none.
    EXPECT_EQ(driver.advance(0.001), 1);
    EXPECT_EQ(driver.advance(0.0), 0);
}

TEST(FrameOrder, FixedStepsCatchUpWithLongFramesAndStopWithTheTimeScale) {
    Engine engine;
    FrameDriver driver(engine);
    int fixed = 0;
    struct FixedProbe final : Component {
        int* count = nullptr;
        float seenDelta = 0;
        void fixedUpdate() override {
            ++*count;
            // During a fixed step deltaTime gives the step length, 0.02, and not the 0.1 s of the
            // frame around it.
            seenDelta = engine().time().deltaTime();
        }
    };
    auto& probe = engine.scene().createObject("F").addComponent<FixedProbe>();
    probe.count = &fixed;
    driver.step(0.1); // five fixed steps of 0.02 s
    EXPECT_EQ(fixed, 5);
    EXPECT_FLOAT_EQ(probe.seenDelta, 0.02f);
    // With a time scale of zero, the next 0.1 s frame adds no game time, so the count stays at 5.
    engine.time().setTimeScale(0.0f);
    driver.step(0.1);
    EXPECT_EQ(fixed, 5);
}

} // namespace
