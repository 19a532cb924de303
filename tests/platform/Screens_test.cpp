/*
 * Checks how the engine switches between screens that are built by registered functions. The
 * fixture registers four screens, each with a recorder and its own "Framework" object, whose
 * keeper survives a switch or removes itself if one is already kept. Outside a frame a load
 * happens at once; inside a frame it waits for the end of that frame, and an asynchronous load for
 * the end of the next. The tests follow the switch through the journal, the current index and
 * operation objects.
 */
#include "EngineTestSupport.hpp"
#include "platform/Log.hpp"
#include "platform/TaskWaits.hpp"

#include <gtest/gtest.h>

using namespace pirrowick::engine;
using pirrowick::engine::testing::Journal;
using pirrowick::engine::testing::Recorder;

namespace {

/// Keeps one framework root alive across screens; a later screen's copy removes itself.
struct Keeper final : Component {
    // Static, so it outlives an engine and is shared by all tests in the program; the fixture
    // resets it before and after each test.
    static inline Keeper* instance = nullptr;
    // Set by the screen's build function after addComponent. That works because awake is held back
    // until the build is over.
    int* discarded = nullptr;
    void awake() override {
        if (instance == nullptr) {
            instance = this;
            engine().screens().keep(gameObject());
        } else {
            ++*discarded;
            engine().scene().destroy(gameObject());
        }
    }
    // A discarded copy is destroyed as well, and must not clear the pointer to the keeper that
    // stays.
    void onDestroy() override {
        if (instance == this) {
            instance = nullptr;
        }
    }
};

struct ScreensTest : ::testing::Test {
    Engine engine;
    FrameDriver driver{engine};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    int discarded = 0;

    void SetUp() override {
        Keeper::instance = nullptr;
        for (const char* name : {"Start", "Level1", "Level2", "Map"}) {
            // Runs at load time, not here, and writes to the fixture's journal and counter. Each
            // load builds another "Framework", so the second load in a test already yields a copy
            // to discard.
            engine.screens().add(name, [this, name](Engine& e) {
                GameObject& o = e.scene().createObject(std::string(name) + "Root");
                o.addComponent<Recorder>(journal, name).logUpdates = false;
                GameObject& framework = e.scene().createObject("Framework");
                framework.addComponent<Keeper>().discarded = &discarded;
            });
        }
    }
    void TearDown() override { Keeper::instance = nullptr; }
};

TEST_F(ScreensTest, BuildListHasIndicesAndNames) {
    EXPECT_EQ(engine.screens().count(), 4);
    // Before the first load there is no current screen, which is shown as -1.
    EXPECT_EQ(engine.screens().currentIndex(), -1);
    EXPECT_EQ(engine.screens().nameOf(3), "Map");
    EXPECT_EQ(engine.screens().indexOf("Level2"), 2);
    // An index outside the list gives an empty name and no failure.
    EXPECT_EQ(engine.screens().nameOf(9), "");
}

TEST_F(ScreensTest, LoadOutsideAFrameBuildsAtOnceAndAwakesAfterTheBuild) {
    engine.screens().load(0);
    EXPECT_EQ(engine.screens().currentIndex(), 0);
    EXPECT_NE(engine.scene().find("StartRoot"), nullptr);
    EXPECT_EQ(*journal, (Journal{"Start.awake@0", "Start.enable@0"}));
}

TEST_F(ScreensTest, LoadInsideAFrameSwitchesAtTheEndOfThatFrame) {
    engine.screens().load(0);
    driver.step();
    bool sawOldScreenAfterRequest = false;
    // act runs the lambda inside a frame, here frame 2, so the load is put off until that frame's
    // end.
    driver.act([&] {
        engine.screens().load(1);
        sawOldScreenAfterRequest = engine.scene().find("StartRoot") != nullptr;
    });
    EXPECT_TRUE(sawOldScreenAfterRequest);
    EXPECT_EQ(engine.screens().currentIndex(), 1);
    EXPECT_EQ(engine.scene().find("StartRoot"), nullptr);
    ASSERT_NE(engine.scene().find("Level1Root"), nullptr);
    // The old screen's objects got their disable and destroy, the new ones awake, then start next frame.
    EXPECT_EQ(*journal, (Journal{"Start.awake@0", "Start.enable@0", "Start.start@1", "Start.disable@2",
                                 "Start.destroy@2", "Level1.awake@2", "Level1.enable@2"}));
    driver.step();
    // The new screen has awoken in frame 2 but starts in frame 3, like anything else added during
    // a frame.
    EXPECT_EQ(journal->back(), "Level1.start@3");
}

TEST_F(ScreensTest, KeptObjectsSurviveAndALaterCopyIsDiscarded) {
    engine.screens().load(0);
    ASSERT_NE(Keeper::instance, nullptr);
    Handle<GameObject> kept(Keeper::instance->gameObject());
    driver.step();
    // Builds a second "Framework" whose keeper finds the instance already set, adds one to the
    // counter and destroys its own object.
    engine.screens().load(2);
    driver.step();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(engine.screens().isKept(*kept));
    EXPECT_EQ(discarded, 1);
    int frameworks = 0;
    for (const auto& o : engine.scene().objects()) {
        frameworks += o->name() == "Framework" ? 1 : 0;
    }
    EXPECT_EQ(frameworks, 1) << "the new screen's copy is gone before its first frame";
}

struct Ticker final : Component {
    // Points into the test, so that the count can still be read after the component has gone with
    // its screen.
    int* ticks = nullptr;
    Task run() {
        for (;;) {
            co_await WaitSeconds(0.1f);
            ++*ticks;
        }
    }
};

TEST_F(ScreensTest, TasksOfKeptObjectsRunOnTasksOfTheOldScreenEnd) {
    engine.screens().load(0);
    int keptTicks = 0;
    int screenTicks = 0;
    auto& keptTicker = Keeper::instance->gameObject().addComponent<Ticker>();
    keptTicker.ticks = &keptTicks;
    keptTicker.startTask(keptTicker.run());
    auto& screenTicker = engine.scene().find("StartRoot")->addComponent<Ticker>();
    screenTicker.ticks = &screenTicks;
    screenTicker.startTask(screenTicker.run());
    driver.advance(0.1);
    engine.screens().load(1);
    driver.advance(0.3);
    // Both tasks tick once in the first 0.1 s. The switch ends the screen's task, while the kept
    // one ticks three more times in 0.3 s, which makes 4 and 1.
    EXPECT_EQ(keptTicks, 4);
    EXPECT_EQ(screenTicks, 1);
}

struct StartScreenLoader final : Component {
    AsyncOperation op;
    std::vector<float> seen;
    bool finished = false;
    // Runs up to its first wait as soon as it is started, so op is set by the time startTask
    // returns.
    Task loadLevel() {
        op = engine().screens().loadAsync(1);
        while (!op.isDone()) {
            seen.push_back(op.progress());
            co_await NextFrame{};
        }
        finished = true; // never reached: this object goes with the old screen
    }
};

TEST_F(ScreensTest, AsyncLoadReportsProgressAndSwitchesOneFrameLater) {
    engine.screens().load(0);
    auto& loader = engine.scene().find("StartRoot")->addComponent<StartScreenLoader>();
    AsyncOperation op;
    std::vector<float> seen;
    driver.act([&] {
        loader.startTask(loader.loadLevel());
        // The copy follows the same load as the original, and it stays usable after the loader is
        // destroyed with the old screen.
        op = loader.op;
    });
    // Has to be copied before the next step, which destroys the loader.
    seen = loader.seen;
    EXPECT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(engine.screens().currentIndex(), 0);
    driver.step();
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(engine.screens().currentIndex(), 1);
    // Progress reads 0.0 at the request, 0.9 after that frame and 1.0 once the switch is done in
    // the next one.
    EXPECT_EQ(seen, std::vector<float>{0.0f});
}

TEST_F(ScreensTest, UnknownIndicesAreRefusedAndNewerRequestsReplaceOlderOnes) {
    engine.screens().load(0);
    LogCapture capture(true);
    engine.screens().load(7);
    EXPECT_EQ(engine.screens().currentIndex(), 0);
    AsyncOperation bad = engine.screens().loadAsync(-1);
    EXPECT_TRUE(bad.failed());
    // One error for index 7 and one for -1; valid indices run from 0 to 3.
    EXPECT_EQ(capture.lines(LogLevel::Error).size(), 2u);

    AsyncOperation replaced;
    driver.act([&] {
        // Both requests fall into one frame, so the later one wins before the first has switched
        // anything.
        replaced = engine.screens().loadAsync(1);
        engine.screens().load(3);
    });
    EXPECT_EQ(engine.screens().currentIndex(), 3);
    EXPECT_TRUE(replaced.failed());
    // A replaced load ends as failed and not as done, so the two flags have to be told apart.
    EXPECT_FALSE(replaced.isDone());
}

TEST_F(ScreensTest, ScreenLoadedIsRaisedAfterTheBuild) {
    std::vector<int> loaded;
    engine.screens().screenLoaded().add([&](int index) {
        loaded.push_back(index);
        // The keeper sets this in awake, so on the first load the event must come after the new
        // objects have awoken.
        EXPECT_NE(Keeper::instance, nullptr);
    });
    engine.screens().load(0);
    engine.screens().load(3);
    EXPECT_EQ(loaded, (std::vector<int>{0, 3}));
}

} // namespace
