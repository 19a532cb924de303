#include <gtest/gtest.h>

#include "notifications/ImportantNotificationCloseCallback.hpp"
#include "platform/Engine.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

using pirrowick::engine::GameObject;
#include "puzzle/SoundAndHapticFeedback.hpp"

namespace pirrowick {
namespace {

// The scene's click feedback, counting what it was asked to play.
class CountingFeedback final : public SoundAndHapticFeedback {
public:
    void PerformSoundAndHaptic() override { ++played; }
    int played = 0;
};

// The driver is built from the engine, so the engine must be declared first; members are
// constructed in that order and destroyed in reverse.
class ImportantNotificationCloseCallbackTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::FrameDriver driver{engine};
};

// The first call runs `OnClose` and leaves it empty, so the second call plays feedback but reports
// nothing.
TEST_F(ImportantNotificationCloseCallbackTest, ReportsTheCloseOnceAndGivesFeedbackEachTime) {
    auto& feedback = engine.scene().createObject("HapticAndSound").addComponent<CountingFeedback>();
    auto& close = engine.scene().createObject("Popup").addComponent<ImportantNotificationCloseCallback>();
    int closes = 0;
    close.OnClose = [&] { ++closes; };
    close.ExecuteCallback();
    close.ExecuteCallback();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(close.OnClose);
    EXPECT_EQ(feedback.played, 2);
}

// `OnClose` must already be emptied when it runs; otherwise the nested call would run it again
// without end.
TEST_F(ImportantNotificationCloseCallbackTest, AReportFromInsideTheCallbackDoesNotRepeatIt) {
    auto& close = engine.scene().createObject("Popup").addComponent<ImportantNotificationCloseCallback>();
    int closes = 0;
    close.OnClose = [&] {
        ++closes;
        close.ExecuteCallback();
    };
    close.ExecuteCallback();
    EXPECT_EQ(closes, 1);
}

TEST_F(ImportantNotificationCloseCallbackTest, FeedbackOnlyWhenAskedForAndFoundAtActivation) {
    GameObject& popup = engine.scene().createObject("Popup");
    auto& close = popup.addComponent<ImportantNotificationCloseCallback>();
    close.ExecuteCallback(); // no controller in the scene: nothing to play, nothing breaks

    auto& feedback = engine.scene().createObject("HapticAndSound").addComponent<CountingFeedback>();
    close.ExecuteCallback();
    EXPECT_EQ(feedback.played, 0) << "looked up when the popup became active, before the controller existed";

    // Switching the popup off and on repeats the lookup, which now finds the feedback component.
    popup.setActive(false);
    popup.setActive(true);
    close.ExecuteCallback();
    EXPECT_EQ(feedback.played, 1);

    // The flag is read at each call, so clearing it silences a component that was already found.
    close.AddSoundAndHapticToCallback = false;
    close.ExecuteCallback();
    EXPECT_EQ(feedback.played, 1);
}

} // namespace
} // namespace pirrowick
