/*
 * Drives PopupManager through a real scene: the fixture builds the panel, buttons and icons,
 * connects them, and presses buttons through a FrameDriver. A test calls ShowPopup, lets the
 * animation finish with settle, presses a button, and then looks at the visible objects and the
 * names gathered in calls. Callbacks run during the press itself, while the panel becomes inactive
 * only after a further settle. Besides the layout of the three popup types, the tests cover popups
 * that replace one another, presses during the closing animation and a store page that fails to
 * open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "backend/ZentaGamesConstants.hpp"
#include "platform/Button.hpp"
#include "platform/Canvas.hpp"
#include "platform/Engine.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/Image.hpp"
#include "platform/Log.hpp"
#include "platform/PanelAnimator.hpp"
#include "platform/Slider.hpp"
#include "platform/Text.hpp"
#include "platform/UiFactory.hpp"
#include "ui/PopupManager.hpp"

namespace pirrowick {
namespace {

using engine::Button;
using engine::GameObject;

// A popup laid out as a screen builder would: panel, title, body, five buttons, icons, rating block.
class PopupManagerTest : public ::testing::Test {
protected:
    // The order counts: the objects are created first, then the public fields of the popup are
    // set, then the clicks are connected, and only then does a frame run. A field left unset here
    // would be an empty handle once ShowPopup uses it.
    void SetUp() override {
        engine::UiFactory ui(engine.scene());
        engine::Canvas& canvas = ui.canvas("Menu");
        panel = &ui.animatedPanel("Popup", canvas.transform());
        engine::Transform& root = panel->transform();
        engine::Text& title = ui.text("Title", root, "");
        engine::Text& body = ui.text("Body", root, "");
        GameObject& rating = ui.panel("Rating", root).gameObject();
        engine::Slider& slider = ui.slider("Stars", rating.transform(), 0, 5);
        GameObject& iconPanel = ui.panel("IconPanel", root).gameObject();

        popup = &engine.scene().createObject("PopupManager").addComponent<PopupManager>();
        ok = &ui.button("OK", root, "OK");
        no = &ui.button("NO", root, "NO");
        later = &ui.button("LATER", root, "LATER");
        close = &ui.button("CLOSE", root, "CLOSE");
        rateIt = &ui.button("RATE_IT", root, "RATE IT");
        popup->BUTTON_OK = ok->gameObject();
        popup->BUTTON_NO = no->gameObject();
        popup->BUTTON_LATER = later->gameObject();
        popup->BUTTON_CLOSE = close->gameObject();
        popup->BUTTON_RATE_IT = rateIt->gameObject();
        popup->ICON_HAPPY = ui.image("Happy", iconPanel.transform(), {64, 64}).gameObject();
        popup->ICON_CONFUSED = ui.image("Confused", iconPanel.transform(), {64, 64}).gameObject();
        popup->ICON_SAD = ui.image("Sad", iconPanel.transform(), {64, 64}).gameObject();
        popup->ICON_PANEL = iconPanel;
        popup->RATING_SLIDER = slider;
        popup->animationManager = *panel;
        popup->RATING = rating;
        popup->POPUP_TITLE_OBJECT = title.gameObject();
        popup->POPUP_TITLE = title;
        popup->POPUP_BODY_OBJECT = body.gameObject();
        popup->POPUP_BODY = body;
        // The buttons know nothing of the popup by themselves; these handlers are the only link
        // from a press to the Action methods.
        ok->onClick().add([this] { popup->Action_OK(); });
        no->onClick().add([this] { popup->Action_NO(); });
        later->onClick().add([this] { popup->Action_LATER(); });
        close->onClick().add([this] { popup->Action_CLOSE(); });
        rateIt->onClick().add([this] { popup->Action_RATE_IT(); });
        driver.step();
    }

    // Reads the object's own flag and ignores its parents, so it can be true for something inside
    // a hidden panel.
    static bool on(const engine::Handle<GameObject>& object) { return object->activeSelf(); }

    // Takes the parents into account, unlike on(), so a button in an inactive panel is not listed.
    // Names come in the fixed order of the loop, and expected lists must follow it.
    std::vector<std::string> visibleButtons() const {
        std::vector<std::string> out;
        for (Button* b : {ok, no, later, close, rateIt}) {
            if (b->gameObject().activeInHierarchy()) {
                out.push_back(b->gameObject().name());
            }
        }
        return out;
    }

    // Lets the show or hide animation run to its end.
    void settle() { driver.advance(0.5); }

    // The name is captured by copy, because the argument is usually a temporary that is gone when
    // the callback runs.
    PopupManager::Callback record(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }

    // Must be declared before driver, which is constructed with a reference to it and has to be
    // destroyed first.
    engine::Engine engine;
    engine::FrameDriver driver{engine};
    // This and the pointers below do not own anything; they refer to components in the engine's
    // scene and are set in SetUp.
    engine::PanelAnimator* panel = nullptr;
    PopupManager* popup = nullptr;
    Button* ok = nullptr;
    Button* no = nullptr;
    Button* later = nullptr;
    Button* close = nullptr;
    Button* rateIt = nullptr;
    std::vector<std::string> calls;
};

// The five callbacks of ShowPopup come in the order OK, NO, LATER, CLOSE, RATE_IT. All are null
// here, and both visible buttons must still close the popup.
TEST_F(PopupManagerTest, InfoWithoutCallbacksShowsTitleBodyOkCloseAndNoIcon) {
    popup->ShowPopup(PopupType::Info, "Oops..", "No energy..", nullptr, nullptr, nullptr, nullptr, nullptr,
                     IconStyle::NONE);
    settle();
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_TRUE(on(popup->POPUP_TITLE_OBJECT));
    EXPECT_EQ(popup->POPUP_TITLE->text(), "Oops..");
    EXPECT_TRUE(on(popup->POPUP_BODY_OBJECT));
    EXPECT_EQ(popup->POPUP_BODY->text(), "No energy..");
    EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"OK", "CLOSE"}));
    EXPECT_FALSE(on(popup->ICON_PANEL));
    EXPECT_FALSE(on(popup->RATING));

    ASSERT_TRUE(driver.pressButton(*close));
    settle();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FALSE(popup->isShowing());

    popup->ShowPopup(PopupType::Info, "Again", "", nullptr, nullptr, nullptr, nullptr, nullptr, IconStyle::NONE);
    settle();
    ASSERT_TRUE(driver.pressButton(*ok));
    settle();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(PopupManagerTest, EachTypeShowsItsOwnButtonsAndFiresOnlyThoseCallbacks) {
    // All five callbacks are given although a Question shows just two buttons, so the type alone
    // decides what is visible.
    popup->ShowPopup(PopupType::Question, "Sure?", "Delete the account?", record("ok"), record("no"), record("later"),
                     record("close"), record("rate"), IconStyle::CONFUSED);
    settle();
    EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"OK", "NO"}));
    EXPECT_TRUE(on(popup->ICON_PANEL));
    EXPECT_TRUE(on(popup->ICON_CONFUSED));
    EXPECT_FALSE(on(popup->ICON_HAPPY));
    EXPECT_FALSE(on(popup->ICON_SAD));
    ASSERT_TRUE(driver.pressButton(*no));
    // Checked before settle: the callback has already run while the panel is still on its way out.
    EXPECT_EQ(calls, (std::vector<std::string>{"no"}));
    settle();
    EXPECT_FALSE(panel->gameObject().activeSelf());

    // a NO callback on an Info popup can never fire, and is gone at the next display
    calls.clear();
    popup->ShowPopup(PopupType::Info, "Done", "Sent", record("ok"), record("no"), nullptr, record("close"), nullptr,
                     IconStyle::HAPPY);
    settle();
    EXPECT_TRUE(on(popup->ICON_HAPPY));
    // Shown over the open Info popup without closing it. The NO button is visible now, so a press
    // would reveal the callback left from the previous call.
    popup->ShowPopup(PopupType::Question, "Next", "?", nullptr, nullptr, nullptr, nullptr, nullptr, IconStyle::SAD);
    settle();
    EXPECT_TRUE(on(popup->ICON_SAD));
    EXPECT_FALSE(on(popup->ICON_HAPPY));
    ASSERT_TRUE(driver.pressButton(*no));
    EXPECT_TRUE(calls.empty());
}

TEST_F(PopupManagerTest, RatingHidesTheBodyResetsTheSliderAndRateItAlwaysOpensTheStore) {
    // Moves the slider off zero first; otherwise the check for a reset would pass without one.
    popup->RATING_SLIDER->setValue(4);
    popup->ShowPopup(PopupType::Rating, "Enjoying it?", "ignored body", nullptr, nullptr, record("later"), nullptr,
                     nullptr, IconStyle::HAPPY);
    settle();
    EXPECT_EQ(popup->RATING_SLIDER->value(), 0.0f);
    EXPECT_TRUE(on(popup->RATING));
    EXPECT_FALSE(on(popup->POPUP_BODY_OBJECT));
    EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"LATER", "RATE_IT"}));

    // No callback was given for RATE_IT, so opening the store page must not depend on one. The
    // LATER callback has to stay silent.
    ASSERT_TRUE(driver.pressButton(*rateIt));
    EXPECT_EQ(engine.app().openedUrls(),
              (std::vector<std::string>{"market://details?id=" + ZentaGamesConstants::IDENTIFIER()}));
    EXPECT_TRUE(calls.empty());
    settle();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(PopupManagerTest, AStorePageThatFailsToOpenIsLoggedAndThePopupStillCloses) {
    // The second opener throws an int, which a handler for std::exception does not catch; it needs
    // a catch-all and is logged as an unknown exception.
    const std::pair<std::function<void(const std::string&)>, const char*> failures[] = {
        {[](const std::string&) { throw std::runtime_error("no store app"); }, "no store app"},
        {[](const std::string&) { throw 1; }, "unknown exception"}};
    for (const auto& [opener, message] : failures) {
        // A new capture for each pass keeps the messages of the first failure from satisfying the
        // checks of the second.
        engine::LogCapture capture(true);
        calls.clear();
        engine.app().setUrlOpener(opener);
        popup->ShowPopup(PopupType::Rating, "Rate", "", nullptr, nullptr, nullptr, nullptr, record("rate"),
                         IconStyle::NONE);
        settle();
        ASSERT_TRUE(driver.pressButton(*rateIt));
        // The callback still runs although the opener threw, so a failure to open the page must
        // not cut the press short.
        EXPECT_EQ(calls, (std::vector<std::string>{"rate"}));
        EXPECT_TRUE(capture.contains(engine::LogLevel::Debug, "Something went wrong with the link to store function:"));
        EXPECT_TRUE(capture.contains(engine::LogLevel::Error, message));
        settle();
        EXPECT_FALSE(panel->gameObject().activeSelf()) << message;
    }
}

// Popups are not queued or stacked: the second call takes over the title, buttons and handlers at
// once, and A.ok must not run together with B.ok.
TEST_F(PopupManagerTest, ANewPopupReplacesTheOpenOneAndItsCallbacks) {
    popup->ShowPopup(PopupType::Question, "A", "first", record("A.ok"), record("A.no"), nullptr, nullptr, nullptr,
                     IconStyle::NONE);
    settle();
    popup->ShowPopup(PopupType::Info, "B", "second", record("B.ok"), nullptr, nullptr, record("B.close"), nullptr,
                     IconStyle::NONE);
    settle();
    EXPECT_EQ(popup->POPUP_TITLE->text(), "B");
    EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"OK", "CLOSE"}));
    ASSERT_TRUE(driver.pressButton(*ok));
    EXPECT_EQ(calls, (std::vector<std::string>{"B.ok"}));
}

TEST_F(PopupManagerTest, APopupShownFromAButtonCallbackStaysUp) {
    // The callback calls ShowPopup while the OK event is still being fired, which swaps the
    // handlers of that same event. The press must neither run the new handler nor close the new
    // popup.
    popup->ShowPopup(PopupType::Question, "Withdraw?", "All your points", [this] {
        calls.push_back("confirmed");
        popup->ShowPopup(PopupType::Info, "Sorry", "The service is not available", record("second.ok"), nullptr,
                         nullptr, nullptr, nullptr, IconStyle::SAD);
    },
                     nullptr, nullptr, nullptr, nullptr, IconStyle::NONE);
    settle();
    ASSERT_TRUE(driver.pressButton(*ok));
    settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"confirmed"})) << "the new OK must not fire in the same press";
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_TRUE(popup->isShowing());
    EXPECT_EQ(popup->POPUP_TITLE->text(), "Sorry");
    EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"OK", "CLOSE"}));

    // A second press reaches the new handler, so it was registered and not lost with the old ones.
    ASSERT_TRUE(driver.pressButton(*ok));
    EXPECT_EQ(calls, (std::vector<std::string>{"confirmed", "second.ok"}));
    settle();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(PopupManagerTest, APressWhileClosingDoesNotRunTheCallbackAgain) {
    popup->ShowPopup(PopupType::Info, "Send?", "", record("ok"), nullptr, nullptr, nullptr, nullptr, IconStyle::NONE);
    settle();
    ASSERT_TRUE(driver.pressButton(*ok));
    // The result is ignored on purpose: whether a fading button accepts the press is left open,
    // and only the number of callback runs counts.
    driver.pressButton(*ok); // the panel is still fading out
    settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"ok"}));
}

TEST_F(PopupManagerTest, HandlersAddedThroughTheEventsRunAndAreFlushed) {
    popup->ShowPopup(PopupType::Info, "T", "B", nullptr, nullptr, nullptr, nullptr, nullptr, IconStyle::NONE);
    // Has to come after ShowPopup, which discards the handlers of the previous display.
    popup->OnButtonCLOSE().add(record("extra"));
    settle();
    ASSERT_TRUE(driver.pressButton(*close));
    EXPECT_EQ(calls, (std::vector<std::string>{"extra"}));
    popup->ShowPopup(PopupType::Info, "T", "B", nullptr, nullptr, nullptr, nullptr, nullptr, IconStyle::NONE);
    // Checked without a settle, since the old handlers are gone as soon as ShowPopup returns. Zero
    // also shows that a null callback is not added as a handler.
    EXPECT_EQ(popup->OnButtonCLOSE().handlerCount(), 0u);
}

} // namespace
} // namespace pirrowick
