/*
 * Fixes the rotation conventions of Quaternion and the hierarchy arithmetic of Transform. The
 * quaternion tests work on plain values, with angles in degrees. The transform tests build small
 * trees in an engine's scene, set local or world values and read back the other kind, which covers
 * the conversion in both directions. No frame is stepped, so a setter has to show its effect at
 * once.
 */
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Quaternion.hpp"

#include <gtest/gtest.h>

using namespace pirrowick::engine;

namespace {

// Compares with a tolerance, because chained float rotations seldom land exactly on the expected
// numbers.
void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
    Vector3 euler;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, EulerToQuaternionAndBackGivesTheSameRotation) {
    const Quaternion q = Quaternion::euler(GetParam().euler);
    const Quaternion back = Quaternion::euler(q.eulerAngles());
    // Compares the rotations and not the angles, since different Euler triples can describe the
    // same turn. An x of -20, for example, cannot come back as entered when the angles are kept in
    // 0..360.
    EXPECT_LT(Quaternion::angle(q, back), 0.01f);
    // The angles themselves come back in 0..360.
    const Vector3 e = q.eulerAngles();
    for (float v : {e.x, e.y, e.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
}

// Covers the identity, a plain quarter turn, mixed axes, angles outside 0..180, an x close to 90,
// where the y and z turns nearly merge, and a negative half turn.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{0, 90, 0}},
                                           EulerCase{{30, 45, 60}}, EulerCase{{-20, 190, 10}},
                                           EulerCase{{89, 10, 0}}, EulerCase{{0, 0, -180}}));

TEST(Quaternion, EulerOrderTurnsAboutZThenXThenY) {
    // (90, 90, 0): x turn sends forward to down, then the y turn leaves down as down.
    expectNear(Quaternion::euler(90, 90, 0) * Vector3::forward(), {0, -1, 0});
    // (0, 90, 0) sends forward to right in a left-handed, y-up world.
    expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    expectNear(Quaternion::euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
    // Two whole turns are the identity.
    EXPECT_LT(Quaternion::angle(Quaternion::euler(0, 720, 0), Quaternion::identity()), 0.01f);
    expectNear(Quaternion::euler(0, 720, 0).eulerAngles(), {0, 0, 0}, 0.01f);
}

TEST(Quaternion, SlerpTakesTheShortestWay) {
    const Quaternion a = Quaternion::euler(0, 350, 0);
    const Quaternion b = Quaternion::euler(0, 10, 0);
    // From 350 to 10 is 20 degrees by way of 0, so the middle is the identity. Averaging the
    // angles would give 180.
    const Quaternion mid = Quaternion::slerp(a, b, 0.5f);
    EXPECT_LT(Quaternion::angle(mid, Quaternion::identity()), 0.01f);
}

struct TransformTest : ::testing::Test {
    Engine engine;
    GameObject& make(const char* name, Transform* parent = nullptr) {
        return engine.scene().createObject(name, parent);
    }
};

TEST_F(TransformTest, WorldValuesComposeThroughTheHierarchy) {
    GameObject& parent = make("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = make("C", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by (10, 0,
    // 0).
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().lossyScale(), {2, 2, 2});
    expectNear(child.transform().eulerAngles(), {0, 90, 0});

    // The world offset (0, 4, 0) lies on the turn axis, so only the parent's scale of 2 changes
    // it, to (0, 2, 0).
    child.transform().setPosition({10, 4, 0});
    expectNear(child.transform().localPosition(), {0, 2, 0});
    expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, DetachKeepsTheWorldPositionRotationAndScale) {
    GameObject& pole = make("Pole");
    pole.transform().setPosition({3, 1, 0});
    pole.transform().setEulerAngles({0, 0, 30});
    pole.transform().setLocalScale({1, 2, 1});
    GameObject& tick = make("Tick", &pole.transform());
    tick.transform().setLocalPosition({0, 1, 0});
    // The pole's y scale doubles the local 1, and the 30 degree tilt turns it, so the tick sits at
    // about (2, 2.73, 0).
    const Vector3 before = tick.transform().position();
    // Without a second argument the world placement is kept, and the local values are recomputed
    // for having no parent.
    tick.transform().setParent(nullptr);
    expectNear(tick.transform().position(), before);
    expectNear(tick.transform().eulerAngles(), {0, 0, 30}, 0.01f);
    EXPECT_EQ(tick.transform().parent(), nullptr);
    EXPECT_EQ(pole.transform().childCount(), 0);
}

TEST_F(TransformTest, ReparentingWithoutKeepingWorldKeepsLocalValues) {
    GameObject& a = make("A");
    a.transform().setPosition({5, 5, 5});
    GameObject& b = make("B");
    b.transform().setLocalPosition({1, 0, 0});
    // With false the local (1, 0, 0) stays, so the object jumps in the world to (5, 5, 5) + (1, 0,
    // 0).
    b.transform().setParent(&a.transform(), false);
    expectNear(b.transform().localPosition(), {1, 0, 0});
    expectNear(b.transform().position(), {6, 5, 5});
}

TEST_F(TransformTest, RotateTurnsAboutOwnAxesAndTranslateMovesInWorldSpace) {
    GameObject& spinner = make("Spinner");
    spinner.transform().setLocalEulerAngles({0, 90, 0});
    spinner.transform().rotate({0, 0, 45});
    // The z turn happens about the spinner's own forward axis, which now points along world x.
    expectNear(spinner.transform().rotation() * Vector3::up(), {0, 0.7071f, 0.7071f});
    // The spinner is still turned here. Along its own axes the z part would have gone to world x.
    spinner.transform().translate({1, 2, 3});
    expectNear(spinner.transform().position(), {1, 2, 3});
}

} // namespace
