/*
 * Exercises engine services and a few components through a live Engine: materials shared between
 * renderers, walks over the scene by component type, effects, the logs of sound and vibration
 * requests, application services and the random generator. The fixture tests put objects in
 * engine.scene() and let time pass through the FrameDriver, so anything with a duration keeps its
 * state until a test advances it. Sounds, vibrations and opened addresses leave records in their
 * services, and the tests read those records back. The random tests need no engine and work on
 * seeded generators.
 */
#include "EngineTestSupport.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Log.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/TextMesh.hpp"

#include <gtest/gtest.h>
#include <set>

using namespace pirrowick::engine;

namespace {

// Members are initialised in declaration order, so engine has to stay above driver, whose
// initialiser uses it. GoogleTest builds a new fixture per test, so requests, clipboard and
// platform do not carry over.
struct ServicesTest : ::testing::Test {
    Engine engine;
    FrameDriver driver{engine};
};

TEST_F(ServicesTest, SharedMaterialsChangeTogetherInstanceMaterialsAlone) {
    auto shared = Material::create("Ring", Color(1, 0, 0));
    auto& a = engine.scene().createObject("A").addComponent<MeshRenderer>(MeshShape::Torus, shared);
    auto& b = engine.scene().createObject("B").addComponent<MeshRenderer>(MeshShape::Torus, shared);
    // Both renderers hold this one material object, so B turns green without being touched.
    shared->setColor(Color(0, 1, 0));
    EXPECT_EQ(b.sharedMaterial()->color(), Color(0, 1, 0));
    // material() gives A a material of its own under the same name. The blue goes there, and the
    // shared one stays green for B.
    a.material()->setColor(Color(0, 0, 1));
    EXPECT_EQ(a.material()->name(), "Ring");
    EXPECT_EQ(b.sharedMaterial()->color(), Color(0, 1, 0));
    EXPECT_NE(a.material(), shared);
    // Putting a scene material back (the revealed ring takes its own colour again).
    a.setSharedMaterial(shared);
    EXPECT_EQ(a.sharedMaterial(), shared);
}

TEST_F(ServicesTest, TheFrontEndCanWalkTheVisibleRenderersAndTexts) {
    auto m = Material::create("Pole");
    engine.scene().createObject("A").addComponent<MeshRenderer>(MeshShape::Cylinder, m);
    GameObject& hidden = engine.scene().createObject("B");
    hidden.addComponent<MeshRenderer>(MeshShape::Cube, m);
    hidden.setActive(false);
    engine.scene().createObject("C").addComponent<TextMesh>().setText("12");
    int renderers = 0;
    // The count goes by isVisible(), so it comes to 1 whether or not the walk also visits the
    // renderer on the inactive object.
    engine.scene().forEachComponent<MeshRenderer>(
        [&](MeshRenderer& r) { renderers += r.isVisible() ? 1 : 0; });
    std::string text;
    engine.scene().forEachComponent<TextMesh>([&](TextMesh& t) { text = t.text(); });
    EXPECT_EQ(renderers, 1);
    EXPECT_EQ(text, "12");
}

TEST_F(ServicesTest, EffectsPlayWhenActivatedAndAgainWhenReactivated) {
    GameObject& o = engine.scene().createObject("Confetti");
    o.setActive(false);
    // The object is inactive at this point, so adding the effect does not start it. The count
    // rises inside setActive(true), with no frame needed.
    auto& fx = o.addComponent<ParticleEffect>("confetti", 0.5f);
    EXPECT_EQ(fx.playCount(), 0);
    o.setActive(true);
    EXPECT_TRUE(fx.isPlaying());
    // Uses up the whole 0.5 s of the effect, which ends it by itself.
    driver.advance(0.5);
    EXPECT_FALSE(fx.isPlaying());
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(fx.playCount(), 2);
}

TEST_F(ServicesTest, SoundRequestsAreRecordedAndTheGlobalPauseSilencesThem) {
    GameObject& o = engine.scene().createObject("SoundManager");
    auto click = AudioClip::create("UpwardClick", 0.1f);
    auto& source = o.addComponent<AudioSource>(AudioClip::create("winning", 1.0f));
    source.playOneShot(click);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    driver.advance(1.0);
    EXPECT_FALSE(source.isPlaying());
    // The pause marks a request as inaudible but still records it, with the volume it was asked
    // for.
    engine.audio().setPaused(true);
    source.playOneShot(click, 0.5f);
    engine.audio().setPaused(false);
    source.playOneShot(nullptr); // no clip: nothing
    const auto& r = engine.audio().requests();
    // The three are the click, the clip of play() and the click made during the pause; the null
    // clip adds none. ASSERT leaves the test on a wrong count, because r[2] below would otherwise
    // read past the end.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, SoundRequest::Kind::OneShot);
    EXPECT_EQ(r[0].source, "SoundManager");
    EXPECT_EQ(r[1].clip, "winning");
    EXPECT_FALSE(r[2].audible);
    EXPECT_FLOAT_EQ(r[2].volume, 0.5f);
    // The second UpwardClick is missing here because it was requested during the pause.
    EXPECT_EQ(engine.audio().playedClips(), (std::vector<std::string>{"UpwardClick", "winning"}));
    // Taking the requests empties the log, so checks on single entries have to come before this.
    EXPECT_EQ(engine.audio().takeRequests().size(), 3u);
    EXPECT_TRUE(engine.audio().requests().empty());
}

TEST_F(ServicesTest, VibrationRequestsAreRecorded) {
    Haptics& h = engine.haptics();
    h.vibrate(15);
    h.vibrate(30);
    h.vibratePattern({0, 100, 50, 100}, -1);
    h.cancel();
    LogCapture capture(true);
    h.vibrate(-5);
    // The pattern does not count as a one-shot, and the negative duration is refused with one
    // warning. That leaves four requests: two one-shots, the pattern and the cancel at index 3.
    EXPECT_EQ(h.oneShotDurations(), (std::vector<std::int64_t>{15, 30}));
    EXPECT_EQ(h.requests().size(), 4u);
    EXPECT_EQ(h.requests()[3].kind, VibrationRequest::Kind::Cancel);
    EXPECT_EQ(capture.lines(LogLevel::Warning).size(), 1u);
}

TEST_F(ServicesTest, AppServicesClipboardAddressesQuitAndIdentity) {
    AppServices& app = engine.app();
    app.setClipboardText("alice42");
    EXPECT_EQ(app.clipboardText(), "alice42");
    std::vector<std::string> opened;
    app.setUrlOpener([&](const std::string& a) { opened.push_back(a); });
    app.openUrl("market://details?id=" + app.packageIdentifier());
    LogCapture capture(true);
    // An empty address reaches neither the opener nor the list of opened addresses.
    app.openUrl("");
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.pirrowick.game"});
    EXPECT_EQ(app.openedUrls(), opened);
    EXPECT_FALSE(app.quitRequested());
    // quit() records the wish and returns, so the code after it still runs.
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.platformName(), "LinuxPlayer");
    EXPECT_FALSE(app.isMobilePlatform());
    app.setPlatform(RuntimePlatform::Android);
    EXPECT_EQ(app.platformName(), "Android");
    std::string external;
    // From here on the clipboard text goes through these two functions. They capture external by
    // reference, so it must outlive their use.
    app.setClipboardBackend([&] { return external; }, [&](const std::string& t) { external = t; });
    app.setClipboardText("0xabc");
    EXPECT_EQ(external, "0xabc");
}

TEST(RandomTest, IntegerRangesExcludeTheMaximumFloatRangesIncludeBoth) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(5, 9);
        // ASSERT ends the test at the first bad value instead of reporting up to 2000 of them.
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 9);
        seen.insert(v);
        const float f = r.range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    // 2000 draws are ample for four values to turn up, and the fixed seed makes the outcome
    // repeatable.
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8}));
    // An empty or reversed range gives its first argument: (3, 3) gives 3 and (4, 2) gives 4.
    EXPECT_EQ(r.range(3, 3), 3);
    EXPECT_EQ(r.range(4, 2), 4);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    // The excluded maximum keeps the number at six digits, 100000 to 999999.
    const int code = r.range(100000, 1000000);
    EXPECT_GE(code, 100000);
    EXPECT_LE(code, 999999);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    std::vector<int> va;
    std::vector<int> vb;
    std::vector<int> vc;
    for (int i = 0; i < 10; ++i) {
        va.push_back(a.range(0, 1000));
        vb.push_back(b.range(0, 1000));
        vc.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(va, vb);
    // Without this check a generator that ignored its seed would pass.
    EXPECT_NE(va, vc);
    const Vector3 p = a.onUnitSphere();
    EXPECT_NEAR(p.length(), 1.0f, 1e-4f);
}

} // namespace
