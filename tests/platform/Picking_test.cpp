/*
 * Checks the way from a pointer on the screen to the component that gets the pointer down: camera
 * projection, ray, collider tests and choice of the nearest hit. The fixture sets up a camera and
 * builds poles whose recorders write to a shared journal, and tests ask that journal who was
 * tapped. The ray tests for the collider shapes need no camera and run from a table. Further tests
 * cover touch bookkeeping and focus and pause messages, where each driver call runs a frame of its
 * own.
 */
#include "EngineTestSupport.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Camera.hpp"
#include "platform/CapsuleCollider.hpp"
#include "platform/Log.hpp"

#include <gtest/gtest.h>

using namespace pirrowick::engine;
using pirrowick::engine::testing::Journal;
using pirrowick::engine::testing::Recorder;

namespace {

struct PickingTest : ::testing::Test {
    Engine engine;
    FrameDriver driver{engine};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    Camera* camera = nullptr;

    void SetUp() override {
        // A side view: the camera 10 units in front of the board, looking along +z.
        GameObject& cam = engine.scene().createObject("Main Camera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.addComponent<Camera>();
    }

    // Builds an object with two colliders of the same outline, so a test that wants it out of the
    // way has to switch off both. Update lines are silenced to keep the journal down to events.
    GameObject& pole(const std::string& name, Vector3 at) {
        GameObject& o = engine.scene().createObject(name);
        o.transform().setPosition(at);
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.setRadius(0.5f);
        capsule.setHeight(3.0f);
        o.addComponent<BoxCollider>().setSize({1, 3, 1});
        o.addComponent<Recorder>(journal, name).logUpdates = false;
        return o;
    }

    bool tapped(const std::string& name) const {
        for (const std::string& line : *journal) {
            // Compares at position 0 only, so this is a prefix test. The dot keeps "A" from
            // matching a longer name, and the frame number behind "@" is ignored.
            if (line.rfind(name + ".pointerDown", 0) == 0) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PickingTest, TapReachesTheTappedObjectThroughTheCamera) {
    GameObject& a = pole("A", {-2, 0, 0});
    pole("B", {2, 0, 0});
    driver.step();
    ASSERT_TRUE(driver.tap(a));
    EXPECT_TRUE(tapped("A"));
    EXPECT_FALSE(tapped("B"));
    EXPECT_TRUE(engine.input().pointerWentDown());
    // The tap leaves the pointer down in its own frame; the release shows up in the following one.
    driver.step();
    EXPECT_TRUE(engine.input().pointerWentUp());
    EXPECT_FALSE(engine.input().pointerWentDown());
}

TEST_F(PickingTest, TheNearestColliderAlongTheRayGetsThePointerDown) {
    // Both poles stand on the camera's axis. The near side of the front one is at z = -0.5, 9.5
    // units from the camera, and that of the back one at 4.5, 14.5 units away.
    GameObject& back = pole("Back", {0, 0, 5});
    pole("Front", {0, 0, 0});
    ASSERT_TRUE(driver.tap(back)); // same screen point, the front pole is nearer
    EXPECT_TRUE(tapped("Front"));
    EXPECT_FALSE(tapped("Back"));
}

TEST_F(PickingTest, SwitchedOffCollidersAndInactiveObjectsAreNeverHit) {
    GameObject& back = pole("Back", {0, 0, 5});
    GameObject& front = pole("Front", {0, 0, 0});
    // Asking for the base type returns the capsule and the box together.
    for (Collider* c : front.getComponents<Collider>()) {
        c->setEnabled(false);
    }
    driver.tap(back);
    EXPECT_TRUE(tapped("Back"));
    // Without this, the line from the first tap would make the last check fail.
    journal->clear();
    back.setActive(false);
    // Lets the release of the first tap arrive before the second tap begins.
    driver.step();
    driver.tap(front); // its colliders are off, the back one is inactive: nothing is hit
    EXPECT_FALSE(tapped("Front"));
    EXPECT_FALSE(tapped("Back"));
}

TEST_F(PickingTest, OrthographicAndPerspectiveConversionsRoundTrip) {
    for (Projection p : {Projection::Perspective, Projection::Orthographic}) {
        camera->setProjection(p);
        const Vector3 world{1.5f, -2.0f, 3.0f};
        const Vector3 screen = camera->worldToScreenPoint(world);
        // The z of a screen point is the depth along the view: from the camera at -10 to the point
        // at 3 is 13. The way back needs it to find the same world point.
        EXPECT_NEAR(screen.z, 13.0f, 1e-4f);
        const Vector3 back = camera->screenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
        const Ray ray = camera->screenPointToRay({screen.x, screen.y});
        // The distance is measured from the ray's own origin, so the check makes no assumption
        // about where a projection starts its rays.
        const Vector3 along = ray.pointAt(Vector3::distance(ray.origin, world));
        EXPECT_NEAR(along.x, world.x, 1e-3f);
        EXPECT_NEAR(along.y, world.y, 1e-3f);
    }
    // The screen centre looks straight ahead.
    const Vector3 centre = camera->worldToScreenPoint({0, 0, 0});
    // Half of a 720 by 1280 screen. The loop leaves the camera orthographic, so this checks that
    // projection.
    EXPECT_NEAR(centre.x, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 640.0f, 1e-3f);
}

// One ray with the expected result for each shape. A distance counts only where its hit flag is
// true; the rows put 0 there for a miss.
struct ShapeCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    Vector3 origin;
    Vector3 direction;
    bool capsuleHit;
    float capsuleDistance;
    bool boxHit;
    float boxDistance;
};

class ColliderShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ColliderShapes, RayTests) {
    // Both shapes: height 3 along y, radius / half width 0.5, on an object scaled by 2 at (0, 1, 0).
    Engine engine;
    GameObject& o = engine.scene().createObject("Shape");
    o.transform().setPosition({0, 1, 0});
    o.transform().setLocalScale({2, 2, 2});
    auto& capsule = o.addComponent<CapsuleCollider>();
    // The radius isn't set here, so the table relies on a default of 0.5. Height 3 scaled by 2
    // around y = 1 makes both shapes reach from y = -2 to y = 4.
    capsule.setHeight(3.0f);
    auto& box = o.addComponent<BoxCollider>();
    box.setSize({1, 3, 1});
    const ShapeCase& c = GetParam();
    // A direction of length one makes the returned distances plain world units.
    const Ray ray{c.origin, c.direction.normalized()};
    const auto ch = capsule.raycast(ray);
    const auto bh = box.raycast(ray);
    // Whether there is a hit is settled first; the distances are compared only when there is one
    // to read.
    ASSERT_EQ(ch.has_value(), c.capsuleHit);
    ASSERT_EQ(bh.has_value(), c.boxHit);
    if (ch) {
        EXPECT_NEAR(*ch, c.capsuleDistance, 1e-3f);
    }
    if (bh) {
        EXPECT_NEAR(*bh, c.boxDistance, 1e-3f);
    }
}

// In "nearTop" the ray passes 0.9 beside and 0.9 above the cap's centre, about 1.27 away, so it
// misses the cap of radius 1. The box reaches x = 1 and y = 4 and is hit at z = -1, 9 units from
// the start. "pointingAway" shows that a shape behind the origin is no hit.
INSTANTIATE_TEST_SUITE_P(
    Table, ColliderShapes,
    ::testing::Values(
        // Straight at the middle: the surface is 1 unit (0.5 scaled by 2) from the axis.
        ShapeCase{"middle", {0, 1, -10}, {0, 0, 1}, true, 9.0f, true, 9.0f},
        // Near the top: the capsule's cap (centre at y = 1 + 2) is lower there than the box's corner.
        ShapeCase{"nearTop", {0.9f, 3.9f, -10}, {0, 0, 1}, false, 0, true, 9.0f},
        ShapeCase{"overTheTop", {0, 5, -10}, {0, 0, 1}, false, 0, false, 0},
        ShapeCase{"beside", {1.2f, 1, -10}, {0, 0, 1}, false, 0, false, 0},
        // Down the axis from above: the capsule's cap top is at y = 4, the box top too.
        ShapeCase{"fromAbove", {0, 10, 0}, {0, -1, 0}, true, 6.0f, true, 6.0f},
        ShapeCase{"pointingAway", {0, 1, -10}, {0, 0, -1}, false, 0, false, 0}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(PickingTest, TapWithoutAColliderOrCameraIsReported) {
    GameObject& bare = engine.scene().createObject("Bare");
    LogCapture capture(true);
    EXPECT_FALSE(driver.tap(bare));
    GameObject& p = pole("P", {0, 0, 0});
    camera->gameObject().setActive(false);
    EXPECT_FALSE(driver.tap(p));
    // One error for the object without a collider and one for the inactive camera.
    EXPECT_EQ(capture.lines(LogLevel::Error).size(), 2u);
}

TEST_F(PickingTest, TouchesAndTheFirstTouchDelta) {
    Input& in = engine.input();
    driver.pointerDown({100, 100});
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_TRUE(in.pointerHeld());
    driver.pointerDown({300, 300}, 1); // a second finger
    EXPECT_EQ(in.touchCount(), 2);
    driver.pointerMove({100, 80});
    // The first finger went from (100, 100) to (100, 80). The delta lasts for that frame and is
    // zero again after a step without movement.
    EXPECT_EQ(in.firstTouchDelta(), Vector2(0, -20));
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    driver.step();
    EXPECT_EQ(in.firstTouchDelta(), Vector2(0, 0));
    driver.pointerUp({100, 80});
    EXPECT_EQ(in.touchCount(), 2) << "a touch that ends is still counted in that frame";
    EXPECT_TRUE(in.pointerWentUp());
    driver.step();
    EXPECT_EQ(in.touchCount(), 1);
    // The second finger is still down, so pointerHeld follows the first finger and not the number
    // of touches.
    EXPECT_FALSE(in.pointerHeld());
}

TEST_F(PickingTest, FocusAndPauseReachTheComponents) {
    GameObject& o = engine.scene().createObject("O");
    o.addComponent<Recorder>(journal, "o").logUpdates = false;
    driver.step();
    journal->clear();
    driver.setFocus(false);
    driver.setFocus(false); // no change, nothing sent
    driver.setPaused(true);
    driver.setPaused(false);
    driver.setFocus(true);
    // Each driver call runs one frame. The repeated focus loss uses up frame 3 without a line,
    // which is why the pause comes at 4.
    EXPECT_EQ(*journal, (Journal{"o.unfocus@2", "o.pause@4", "o.resume@5", "o.focus@6"}));
    EXPECT_TRUE(engine.input().hasFocus());
}

} // namespace
