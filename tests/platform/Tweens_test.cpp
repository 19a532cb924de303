/*
 * Tests the timing, end values and cancelling of the tweens an engine runs as its frames pass. A
 * test starts tweens on a target, steps the driver, and reads the transform, material or number
 * back. Tweens follow the game clock unless set to the real one. Values on the way are compared
 * with a tolerance, while many end values must match exactly, since later code may rely on them.
 * Completion callbacks connect a tween to what follows it, such as a flag, a count or the next
 * tween. The ease curves are tested by themselves at the end.
 */
#include "EngineTestSupport.hpp"
#include "platform/Material.hpp"
#include "platform/TaskWaits.hpp"

#include <gtest/gtest.h>

using namespace pirrowick::engine;

namespace {

// The tolerance covers float error on the way. Ends that must be exact use EXPECT_EQ instead.
void expectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// ring, t and tweens are references into engine, so engine has to be declared first and must
// outlive their use.
struct TweensTest : ::testing::Test {
    Engine engine;
    FrameDriver driver{engine}; // 1/120 s
    GameObject& ring = engine.scene().createObject("Ring");
    Transform& t = ring.transform();
    Tweens& tweens = engine.tweens();
};

TEST_F(TweensTest, LinearMoveIsProportionalAndEndsExactlyOnTheTargetInTheFrameItEnds) {
    // -1 means not completed yet, as no frame has that number.
    std::int64_t completedAt = -1;
    tweens.move(t, {12, 0, 0}, 0.5f).onComplete([&] { completedAt = engine.time().frameCount(); });
    // 30 of the 60 frames are half the way, so x is 6. After 59 frames the callback has not run,
    // and the 60th both completes the tween and puts x on exactly 12.
    driver.stepFrames(30);
    expectNear(t.position(), {6, 0, 0});
    driver.stepFrames(29);
    EXPECT_EQ(completedAt, -1);
    driver.step();
    EXPECT_EQ(completedAt, 60);
    EXPECT_EQ(t.position(), Vector3(12, 0, 0));
    EXPECT_FALSE(tweens.isTweening(&t));
}

// Starts a tween and a wait of the same length. The tween's callback clears expanding, so
// sawEndBeforeWaitEnded turns true only if the callback ran before the task was resumed.
struct Lifter final : Component {
    bool expanding = false;
    bool sawEndBeforeWaitEnded = false;
    Task lift() {
        expanding = true;
        tweens().rotate(transform(), {0, 720, 0}, 0.5f, RotateMode::FullAngle).onComplete([this] {
            expanding = false;
        });
        co_await WaitSeconds(0.5f);
        sawEndBeforeWaitEnded = !expanding;
    }
};

TEST_F(TweensTest, ATaskWaitingAsLongAsItsTweenSeesTheTweenEnded) {
    auto& lifter = ring.addComponent<Lifter>();
    driver.act([&] { lifter.startTask(lifter.lift()); });
    driver.advance(0.5);
    EXPECT_TRUE(lifter.sawEndBeforeWaitEnded);
}

TEST_F(TweensTest, FullAngleRotationTurnsThroughEveryDegreeShortestDoesNot) {
    // 720 degrees in 0.4 s are 1800 a second: 180 after 0.1 s and 270 after 0.15 s. The end looks
    // like the start, so the points on the way are what prove the two full turns.
    tweens.rotate(t, {0, 720, 0}, 0.4f, RotateMode::FullAngle);
    driver.advance(0.1); // a quarter: 180 degrees
    expectNear(t.eulerAngles(), {0, 180, 0}, 0.05f);
    driver.advance(0.05); // 270 degrees
    expectNear(t.eulerAngles(), {0, 270, 0}, 0.05f);
    driver.advance(0.25);
    EXPECT_LT(Quaternion::angle(t.rotation(), Quaternion::identity()), 0.01f);

    GameObject& other = engine.scene().createObject("Other");
    // The short way to 270 is 90 degrees backwards. Half of that is -45, which reads back as 315.
    tweens.rotate(other.transform(), {0, 270, 0}, 0.4f, RotateMode::Shortest);
    driver.advance(0.2); // half way the short way round: -45 degrees
    expectNear(other.transform().eulerAngles(), {0, 315, 0}, 0.05f);
}

TEST_F(TweensTest, ChainedTweensPassLeftoverTimeOn) {
    // Frames of 0.15 s and legs of 0.2 s: the second leg starts with the 0.1 s the first left over.
    std::vector<std::string> done;
    tweens.move(t, {2, 0, 0}, 0.2f).onComplete([&] {
        // Runs inside the frame that ends the first leg, so the new tween can still use the rest
        // of that frame's time.
        done.push_back("a");
        tweens.move(t, {2, 2, 0}, 0.2f).onComplete([&] { done.push_back("b"); });
    });
    driver.step(0.15);
    expectNear(t.position(), {1.5f, 0, 0});
    driver.step(0.15);
    EXPECT_EQ(done, std::vector<std::string>{"a"});
    // After 0.3 s the second leg has used 0.1 of its 0.2 s, so y is 1. Without the leftover time
    // it would still be 0.
    expectNear(t.position(), {2, 1, 0});
    driver.step(0.15);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t.position(), Vector3(2, 2, 0));
}

TEST_F(TweensTest, KillStopsATargetsTweensWithoutCallbacksAndDestroyedTargetsEndSilently) {
    int completions = 0;
    tweens.move(t, {1, 0, 0}, 0.1f).onComplete([&] { ++completions; });
    tweens.scale(t, 2.0f, 0.1f).onComplete([&] { ++completions; });
    GameObject& other = engine.scene().createObject("Other");
    tweens.move(other.transform(), {1, 0, 0}, 0.1f).onComplete([&] { ++completions; });
    driver.step();
    // Drops both the move and the scale of t, leaving t where the first frame put it. The tween on
    // other is not affected and ends through the destroy below.
    tweens.kill(t);
    const Vector3 frozen = t.position();
    engine.scene().destroy(other);
    driver.advance(0.5);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(t.position(), frozen);
    // Shows that the tween of the destroyed target was removed as well, not just left without
    // effect.
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, ShakeScaleWobblesFadesAndEndsOnTheStartValue) {
    // A fixed seed makes the wobble the same in each run, so the limits checked below hold
    // steadily.
    engine.random().setSeed(7);
    t.setLocalScale({1, 1, 1});
    bool completed = false;
    tweens.shakeScale(t, 0.2f, {0.5f, 0.5f, 0.5f}, 10, 90, true).onComplete([&] { completed = true; });
    float early = 0;
    float late = 0;
    // 24 frames of 1/120 s are the full 0.2 s of the shake.
    for (int i = 0; i < 24; ++i) {
        driver.step();
        // early keeps the largest deviation of frames 0 to 7 and late that of frames 16 to 23. The
        // frames between enter late as 0, which leaves it unchanged.
        const float dev = (t.localScale() - Vector3::one()).length();
        (i < 8 ? early : late) = std::max(i < 8 ? early : late, i >= 16 ? dev : (i < 8 ? dev : 0.0f));
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, early);
    EXPECT_EQ(t.localScale(), Vector3::one());
}

TEST_F(TweensTest, ShakesAreReproducibleFromTheSeed) {
    // Each run has its own engine, so the seed is the one thing that can differ between results.
    auto run = [](std::uint64_t seed) {
        Engine e;
        e.random().setSeed(seed);
        FrameDriver d(e);
        Transform& tr = e.scene().createObject("X").transform();
        e.tweens().shakePosition(tr, 0.5f, {1, 1, 1});
        d.stepFrames(10);
        // The lambda's deduced return type is a plain value, so the position is copied out before
        // e is destroyed.
        return tr.localPosition();
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

TEST_F(TweensTest, JumpArcsAboveThePathWithTheGivenHops) {
    // Two hops over 4 units in 1 s make 2 units per half second. At 0.25 s the first hop is at its
    // top, with x at 1 and y at 1; at 0.5 s y is back to 0.
    tweens.jump(t, {4, 0, 0}, 1.0f, 2, 1.0f);
    driver.advance(0.25); // top of the first hop
    expectNear(t.position(), {1, 1, 0}, 0.01f);
    driver.advance(0.25); // between the hops: on the path
    expectNear(t.position(), {2, 0, 0}, 0.01f);
    driver.advance(0.5);
    EXPECT_EQ(t.position(), Vector3(4, 0, 0));
}

TEST_F(TweensTest, RealTimeTweensRunWhileGameTimeIsStopped) {
    GameObject& other = engine.scene().createObject("Other");
    tweens.move(t, {1, 0, 0}, 0.1f);
    tweens.move(other.transform(), {1, 0, 0}, 0.1f).setClock(TweenClock::Real);
    // Applies to tweens already started. The 0.2 s that follow finish the real-time move, while
    // the other has not left its start.
    engine.time().setTimeScale(0.0f);
    driver.advance(0.2);
    EXPECT_EQ(t.position(), Vector3(0, 0, 0));
    EXPECT_EQ(other.transform().position(), Vector3(1, 0, 0));
}

TEST_F(TweensTest, DelayReadsTheStartValueWhenTheMotionBegins) {
    tweens.moveY(t, 1.0f, 0.1f).setDelay(0.1f);
    t.setPosition({5, 0, 0}); // moved before the delay ends: x stays with it
    // Uses up the delay alone, so y is still 0. The motion then takes 0.1 s more and is half done
    // after 0.05 s.
    driver.advance(0.1);
    EXPECT_EQ(t.position(), Vector3(5, 0, 0));
    driver.advance(0.05);
    expectNear(t.position(), {5, 0.5f, 0});
    driver.advance(0.05);
    EXPECT_EQ(t.position(), Vector3(5, 1, 0));
}

TEST_F(TweensTest, ColourAndValueTweensReachTheirEnd) {
    auto material = Material::create("ring", Color(1, 0, 0, 1));
    tweens.color(material, Color(0, 0, 1, 1), 0.2f);
    float v = 0;
    // Each new number goes to the lambda, which writes v, so v must live until the tween is over.
    tweens.value(&v, nullptr, 0.0f, 10.0f, 0.2f, [&](float x) { v = x; }).setEase(Ease::OutQuad);
    driver.advance(0.1);
    // Half way, the colour without an ease has red at 0.5. OutQuad is ahead of that: 1 - 0.5 * 0.5
    // = 0.75, so v is 7.5.
    EXPECT_NEAR(material->color().r, 0.5f, 1e-3f);
    EXPECT_NEAR(v, 7.5f, 1e-3f);
    driver.advance(0.1);
    EXPECT_EQ(material->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(v, 10.0f);
}

TEST(Ease, CurvesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack,
                   Ease::OutBack, Ease::OutBounce}) {
        // The tolerance is needed because some curves reach their ends through float arithmetic.
        EXPECT_NEAR(evaluateEase(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(evaluateEase(e, 1.0f), 1.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    // An input past the end is held at 1, so a late frame cannot overshoot on this curve.
    EXPECT_FLOAT_EQ(evaluateEase(Ease::Linear, 2.0f), 1.0f);
}

} // namespace
