/*
 * Checks the life of objects and components in a scene: when each handler runs, how activation and
 * destruction spread through the hierarchy, how lookups treat inactive objects, and how copies are
 * made. Most lifecycle tests attach recorders, step the driver and compare the journal, where the
 * number after "@" is the frame. Changes made between steps carry the number of the frame that ran
 * last. Handles are used to see whether something still exists without touching it.
 */
#include "EngineTestSupport.hpp"
#include "platform/CloneMap.hpp"
#include "platform/Handle.hpp"
#include "platform/Log.hpp"

#include <gtest/gtest.h>

using namespace pirrowick::engine;
using pirrowick::engine::testing::Journal;
using pirrowick::engine::testing::Recorder;

namespace {

struct SceneTest : ::testing::Test {
    Engine engine;
    FrameDriver driver{engine};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    Scene& scene() { return engine.scene(); }
};

// Awake and enable run inside addComponent, hence frame 0. Start waits for the next frame and runs
// once, just ahead of the first update.
TEST_F(SceneTest, LifecycleRunsAwakeEnableAtOnceThenStartAndUpdateNextFrame) {
    GameObject& o = scene().createObject("A");
    o.addComponent<Recorder>(journal, "a");
    EXPECT_EQ(*journal, (Journal{"a.awake@0", "a.enable@0"}));
    driver.step();
    driver.step();
    EXPECT_EQ(*journal, (Journal{"a.awake@0", "a.enable@0", "a.start@1", "a.update@1", "a.update@2"}));
}

TEST_F(SceneTest, BuildScopeDefersAwakeUntilTheBuilderHasSetFields) {
    int seenField = -1;
    struct Configured final : Component {
        int field = 0;
        int* seen = nullptr;
        // Uses the pointer unchecked, so it relies on the builder having set it before awake runs.
        void awake() override { *seen = field; }
    };
    {
        // While the scope is open, awake is held back. Without it, awake would run inside
        // addComponent, before seen and field are set.
        BuildScope build(scene());
        auto& c = scene().createObject("A").addComponent<Configured>();
        c.seen = &seenField;
        c.field = 42;
        EXPECT_EQ(seenField, -1);
    }
    EXPECT_EQ(seenField, 42);
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    GameObject& o = scene().createObject("A");
    auto& r = o.addComponent<Recorder>(journal, "a");
    r.logUpdates = false;
    r.onUpdate = [this](Recorder& self) {
        // The check on the frame number makes sure that just one "b" is added, although this hook
        // runs on every update.
        if (self.engine().time().frameCount() == 1) {
            self.gameObject().addComponent<Recorder>(journal, "b").logUpdates = true;
        }
    };
    driver.step();
    driver.step();
    // "b" awakes at once in frame 1 but gets neither start nor update there; both come in frame 2.
    EXPECT_EQ(*journal, (Journal{"a.awake@0", "a.enable@0", "a.start@1", "b.awake@1", "b.enable@1",
                                 "b.start@2", "b.update@2"}));
}

TEST_F(SceneTest, InactiveObjectsAwakeOnFirstActivationAndDeactivationCascades) {
    GameObject& parent = scene().createObject("P");
    GameObject& child = scene().createObject("C", &parent.transform());
    parent.setActive(false);
    // The component is added under an inactive parent, so even awake has to wait.
    child.addComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal->empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    driver.step();
    EXPECT_TRUE(journal->empty()) << "nothing runs under an inactive parent";
    parent.setActive(true);
    driver.step();
    parent.setActive(false);
    driver.step();
    // Activation between frames 1 and 2 brings awake and enable at once. Deactivation after frame
    // 2 brings disable at once, and the third frame adds nothing.
    EXPECT_EQ(*journal, (Journal{"c.awake@1", "c.enable@1", "c.start@2", "c.update@2", "c.disable@2"}));
}

TEST_F(SceneTest, DisabledComponentStartsOnlyOnceEnabled) {
    auto& r = scene().createObject("A").addComponent<Recorder>(journal, "a");
    r.setEnabled(false);
    driver.step();
    // Disabling came after awake and enable but before the first frame, so start is still owed and
    // frame 1 writes nothing.
    EXPECT_EQ(*journal, (Journal{"a.awake@0", "a.enable@0", "a.disable@0"}));
    r.setEnabled(true);
    driver.step();
    EXPECT_EQ(journal->back(), "a.update@2");
    // Index 3 is the second enable; start follows at 4, ahead of the update in the same frame.
    EXPECT_EQ((*journal)[4], "a.start@2");
}

TEST_F(SceneTest, DestroyIsQueuedToTheEndOfTheFrameAndHandlesNoticeIt) {
    GameObject& parent = scene().createObject("P");
    GameObject& child = scene().createObject("C", &parent.transform());
    child.addComponent<Recorder>(journal, "c");
    Handle<GameObject> parentHandle(parent);
    Handle<GameObject> childHandle(child);
    Handle<Recorder> recorderHandle(child.getComponent<Recorder>());
    driver.step();
    journal->clear();
    // Requested between frames: the parent and its child are marked, and both live through the
    // whole next frame, including its update, before disable and destroy run at its end.
    scene().destroy(parent);
    EXPECT_TRUE(parentHandle) << "still there until the end of the frame";
    EXPECT_TRUE(child.isDestroyPending());
    driver.step();
    EXPECT_EQ(*journal, (Journal{"c.update@2", "c.disable@2", "c.destroy@2"}));
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    // A handle to a component goes empty together with the object that owned it.
    EXPECT_EQ(recorderHandle.get(), nullptr);
    EXPECT_TRUE(recorderHandle == nullptr);
    EXPECT_EQ(scene().objects().size(), 0u);
}

TEST_F(SceneTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& o = scene().createObject("A");
    auto& a = o.addComponent<Recorder>(journal, "a");
    o.addComponent<Recorder>(journal, "b");
    Handle<Recorder> ha(a);
    scene().destroy(a);
    driver.step();
    EXPECT_FALSE(ha);
    // The lookup now finds "b", the component that was not destroyed.
    ASSERT_NE(o.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(o.components().size(), 1u);
}

TEST_F(SceneTest, FindSkipsInactiveObjectsButPathFindDoesNot) {
    GameObject& home = scene().createObject("HomePanel");
    GameObject& circle = scene().createObject("circle", &home.transform());
    GameObject& number = scene().createObject("number", &circle.transform());
    home.setActive(false);
    EXPECT_EQ(scene().find("number"), nullptr);
    EXPECT_EQ(scene().findIncludingInactive("number"), &number);
    // A path is followed step by step from this transform down its children, whether they are
    // active or not. A missing step gives null.
    EXPECT_EQ(home.transform().find("circle/number"), &number.transform());
    EXPECT_EQ(home.transform().find("circle/missing"), nullptr);
    home.setActive(true);
    EXPECT_EQ(scene().find("number"), &number);
}

TEST_F(SceneTest, GetComponentFindsByTypeIncludingDerived) {
    struct Base : Component {};
    struct Derived final : Base {};
    GameObject& o = scene().createObject("A");
    GameObject& c = scene().createObject("C", &o.transform());
    auto& d = c.addComponent<Derived>();
    // A plain getComponent doesn't look into children.
    EXPECT_EQ(o.getComponent<Base>(), nullptr);
    EXPECT_EQ(c.getComponent<Base>(), &d);
    EXPECT_EQ(o.getComponentInChildren<Derived>(), &d);
    // The search through the parents begins at the object itself.
    EXPECT_EQ(c.getComponentInParent<Derived>(), &d);
    EXPECT_EQ(scene().findObjectOfType<Derived>(), &d);
    c.setActive(false);
    EXPECT_EQ(scene().findObjectOfType<Derived>(), nullptr);
    // The flag brings inactive objects into the search.
    EXPECT_EQ(o.getComponentInChildren<Derived>(true), &d);
}

TEST_F(SceneTest, InstantiateCopiesTheHierarchyAndRemapsInnerReferences) {
    struct Row final : Component {
        Handle<GameObject> label;
        Handle<GameObject> outside;
        // Copies the handles as they are, so right after this step they still point at the
        // template's objects.
        std::unique_ptr<Component> clone() const override { return std::make_unique<Row>(*this); }
        // Run on the copy to turn handles to copied objects into handles to their copies. Targets
        // outside the copied hierarchy have no copy and stay as they are, so it does no harm to
        // pass every handle.
        void remapReferences(const CloneMap& map) override {
            map.remap(label);
            map.remap(outside);
        }
    };
    GameObject& elsewhere = scene().createObject("Elsewhere");
    GameObject& list = scene().createObject("List");
    GameObject& tpl = scene().createObject("RowTemplate");
    GameObject& label = scene().createObject("Label", &tpl.transform());
    label.transform().setLocalPosition({1, 2, 3});
    auto& row = tpl.addComponent<Row>();
    row.label = label;
    row.outside = elsewhere;
    // The copy takes over this flag, so it starts inactive and has to be switched on.
    tpl.setActive(false);

    GameObject& copy = scene().instantiate(tpl, &list.transform());
    EXPECT_EQ(copy.name(), "RowTemplate");
    EXPECT_FALSE(copy.activeSelf());
    copy.setActive(true);
    Row* copiedRow = copy.getComponent<Row>();
    ASSERT_NE(copiedRow, nullptr);
    ASSERT_NE(copiedRow->label.get(), nullptr);
    EXPECT_NE(copiedRow->label.get(), &label);
    // The label's copy hangs under the new row, which proves that the handle was moved to the
    // right object and not just changed.
    EXPECT_EQ(copiedRow->label->transform().parent(), &copy.transform());
    EXPECT_EQ(copiedRow->label->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copiedRow->outside.get(), &elsewhere);
    EXPECT_EQ(copy.transform().parent(), &list.transform());
}

TEST_F(SceneTest, CopyingAComponentWithoutCloneIsReportedAndSkipped) {
    struct Plain final : Component {};
    GameObject& tpl = scene().createObject("T");
    tpl.addComponent<Plain>();
    LogCapture capture(true);
    GameObject& copy = scene().instantiate(tpl);
    EXPECT_EQ(copy.getComponent<Plain>(), nullptr);
    // The object itself is still copied; the component is left out with one error.
    EXPECT_EQ(capture.lines(LogLevel::Error).size(), 1u);
}

TEST_F(SceneTest, ParentingUnderADescendantIsRefused) {
    GameObject& a = scene().createObject("A");
    GameObject& b = scene().createObject("B", &a.transform());
    LogCapture capture(true);
    // B is already a child of A, so this would close a loop. The call logs an error and leaves the
    // parent unchanged.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(capture.lines(LogLevel::Error).size(), 1u);
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
    GameObject& root = scene().createObject("Root");
    GameObject& a = scene().createObject("a", &root.transform());
    GameObject& b = scene().createObject("b", &root.transform());
    // Moving b to index 0 pushes a from 0 to 1.
    b.transform().setAsFirstSibling();
    EXPECT_EQ(&root.transform().child(0), &b.transform());
    EXPECT_EQ(a.transform().siblingIndex(), 1);
}

TEST_F(SceneTest, EnginesAreIndependent) {
    Engine other;
    other.scene().createObject("OnlyThere");
    // Scenes share no global list of objects: a name added to one engine can't be found through
    // another.
    EXPECT_EQ(scene().find("OnlyThere"), nullptr);
    EXPECT_NE(other.scene().find("OnlyThere"), nullptr);
}

} // namespace
