/*
 * Tests the UI components that UiFactory builds on a canvas of 720 by 1280, with y running upwards
 * from the bottom edge. A test plays the user through the driver, whose press, type and drag calls
 * report whether the control took the input, or it calls setters directly. It then checks values,
 * raised events and rectangles. Layouts are brought up to date by a frame or by rebuildNow(), and
 * panel animations need frames to pass before they finish.
 */
#include "EngineTestSupport.hpp"
#include "platform/Button.hpp"
#include "platform/Canvas.hpp"
#include "platform/CanvasGroup.hpp"
#include "platform/Image.hpp"
#include "platform/InputField.hpp"
#include "platform/LayoutGroup.hpp"
#include "platform/PanelAnimator.hpp"
#include "platform/RectTransform.hpp"
#include "platform/ScrollList.hpp"
#include "platform/Slider.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"
#include "platform/UiFactory.hpp"
#include "platform/Utf16.hpp"

#include <gtest/gtest.h>

using namespace pirrowick::engine;

namespace {

// x and y are the lower left corner, so the top edge is y plus height.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// Each member is built from one above it: the factory from the scene, the canvas by the factory,
// and root from the canvas. Reordering them would use a member before it is initialised.
struct UiTest : ::testing::Test {
    Engine engine;
    FrameDriver driver{engine};
    UiFactory ui{engine.scene()};
    Canvas& canvas = ui.canvas("Canvas");
    Transform& root = canvas.transform();
};

TEST_F(UiTest, RectTransformsAnchorPivotStretchAndScale) {
    expectRect(canvas.gameObject().getComponent<RectTransform>()->screenRect(), 0, 0, 720, 1280);
    Image& panel = ui.panel("Panel", root);
    auto& pr = *panel.gameObject().getComponent<RectTransform>();
    pr.setAnchors({0.25f, 0.5f}, {0.75f, 1.0f});
    pr.setSizeDelta({-20, 0}); // 10 px in from each side
    // The anchors span 180 to 540 across and the upper half, 640 to 1280. The size delta of -20 is
    // shared by both sides, which leaves 340 from x 190.
    expectRect(pr.screenRect(), 190, 640, 340, 640);

    GameObject& child = engine.scene().createObject("Child", &panel.transform());
    auto& cr = child.addComponent<RectTransform>();
    cr.stretchOverParent();
    expectRect(cr.screenRect(), 190, 640, 340, 640);
    cr.place({0.0f, 1.0f}, {100, 50}, {10, -10}); // top-left corner, 10 px in
    // x is 190 + 10. The top edge is 10 below 1280, and the height of 50 puts the bottom at 1220.
    expectRect(cr.screenRect(), 200, 1220, 100, 50);

    // Scaling the panel about its centre pulls the child along.
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // The centre (360, 960) stays in place while the size halves, so the corner moves to (360 -
    // 85, 960 - 160).
    expectRect(pr.screenRect(), 275, 800, 170, 320);
    // The child's corner was (-160, 260) away from the panel's centre. Halved, that is (-80, 130),
    // giving (280, 1090).
    expectRect(cr.screenRect(), 280, 1090, 50, 25);
    EXPECT_NEAR(cr.screenScale().x, 0.5f, 1e-6f);
}

TEST_F(UiTest, ButtonsAreOnlyPressedWhenUsable) {
    Button& b = ui.button("Play", root, "PLAY");
    int clicks = 0;
    std::int64_t frame = -1;
    b.onClick().add([&] {
        ++clicks;
        frame = engine.time().frameCount();
    });
    EXPECT_TRUE(driver.pressButton(b));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(frame, 1) << "delivered inside the frame the driver ran";
    b.setInteractable(false);
    EXPECT_FALSE(driver.pressButton(b));
    b.setInteractable(true);
    // The button itself is usable again here. A group on an ancestor is enough to block it.
    root.gameObject().addComponent<CanvasGroup>().setInteractable(false);
    EXPECT_FALSE(driver.pressButton(b));
    root.gameObject().getComponent<CanvasGroup>()->setInteractable(true);
    // The group allows input again, so the refusal below comes from the inactive object alone.
    b.gameObject().setActive(false);
    EXPECT_FALSE(driver.pressButton(b));
    // None of the three refused presses reached the callback.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, InputFieldsRaiseIdChangeEventsRespectLimitsAndMaskPasswords) {
    InputField& email = ui.inputField("Email", root, "LOGIN_EMAIL");
    InputField& password = ui.inputField("Password", root, "LOGIN_PASSWORD");
    password.setContentType(ContentType::Password);
    std::vector<std::string> ids;
    std::string emailVal;
    // The handler receives the id of the field and not its text, so one handler can serve several
    // fields. The text is already up to date when it runs.
    email.onValueChanged().add([&](const std::string& id) {
        ids.push_back(id);
        emailVal = email.text();
    });
    password.onValueChanged().add([&](const std::string& id) { ids.push_back(id); });

    EXPECT_TRUE(driver.typeInto(email, "a@b.co"));
    EXPECT_EQ(emailVal, "a@b.co");
    EXPECT_EQ(ids.size(), 6u) << "one change per typed character";
    EXPECT_TRUE(driver.typeInto(password, "s3cret"));
    EXPECT_EQ(password.text(), "s3cret");
    // text() keeps what was typed, and the mask of one star per character is applied to the
    // displayed form.
    EXPECT_EQ(password.displayText(), "******");
    EXPECT_EQ(ids.back(), "LOGIN_PASSWORD");

    ids.clear();
    // Changes the text without telling the handlers, unlike setText(), which reports a real
    // change.
    email.setTextWithoutNotify("quiet");
    EXPECT_TRUE(ids.empty());
    email.setText(""); // emptied by code: the handlers hear it
    EXPECT_EQ(ids, std::vector<std::string>{"LOGIN_EMAIL"});
    email.setText("");
    EXPECT_EQ(ids.size(), 1u) << "no change, no event";
}

TEST_F(UiTest, CharacterLimitsCountUtf16Units) {
    InputField& f = ui.inputField("Code", root, "VERIFICATION_CODE");
    f.setCharacterLimit(4);
    // The literal is split because a hex escape takes in as many hex digits as follow, and c and d
    // are hex digits.
    driver.typeInto(f, "ab\xF0\x9F\x98\x80"
                       "cd"); // a b, an emoji (two units), c d
    // a and b take two units and the emoji the other two, so the limit is reached and c and d are
    // dropped.
    EXPECT_EQ(f.text(), "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16::length(f.text()), 4u);
    // This letter is two bytes in UTF-8 but one UTF-16 unit, so four of the five fit. A limit
    // counted in bytes would keep two.
    f.setText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"); // five e-acute
    EXPECT_EQ(Utf16::characterCount(f.text()), 4u);
    InputField& n = ui.inputField("Number", root, "N");
    n.setContentType(ContentType::IntegerNumber);
    driver.typeInto(n, "-12a3-");
    // The minus is accepted at the start and refused at the end, and the letter is left out.
    EXPECT_EQ(n.text(), "-123");
    EXPECT_EQ(Utf16::length("\xFF"), 1u) << "a malformed byte counts as one unit";
}

TEST_F(UiTest, TogglesAndSlidersRaiseTheirNewValues) {
    Toggle& t = ui.toggle("Sound", root, true);
    Slider& s = ui.slider("Haptic", root, 0, 1);
    s.setWholeNumbers(true);
    std::vector<std::string> seen;
    t.onValueChanged().add([&](bool on) { seen.push_back(on ? "on" : "off"); });
    s.onValueChanged().add([&](float v) { seen.push_back("slider " + std::to_string(static_cast<int>(v))); });
    EXPECT_TRUE(driver.pressToggle(t));
    // Whole numbers turn 0.8 into 1, which is a change from 0 and raises an event.
    EXPECT_TRUE(driver.dragSlider(s, 0.8f));
    EXPECT_TRUE(driver.dragSlider(s, 1.4f)); // clamped to 1: unchanged, no event
    // Resets the value silently, so seen keeps its two entries although the slider is back at 0.
    s.setValueWithoutNotify(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"off", "slider 1"}));
    EXPECT_FALSE(t.isOn());
    EXPECT_EQ(s.value(), 0.0f);
}

TEST_F(UiTest, LayoutsCloseUpAroundHiddenRowsAndFitTheirContent) {
    Image& body = ui.panel("Body", root);
    auto& rt = *body.gameObject().getComponent<RectTransform>();
    rt.setAnchors({0, 1}, {1, 1});
    // With the pivot and both anchors on the top edge, a change of height moves the bottom of the
    // body, and its top stays at 1280.
    rt.setPivot({0.5f, 1});
    rt.setSizeDelta({0, 0});
    auto& layout = body.gameObject().addComponent<LayoutGroup>(LayoutAxis::Vertical);
    layout.setSpacing(10);
    layout.setPadding({5, 5, 20, 20});
    layout.setFitsContent(true);
    Text& a = ui.text("A", body.transform(), "a", {100, 50});
    Text& b = ui.text("B", body.transform(), "b", {100, 60});
    Text& c = ui.text("C", body.transform(), "c", {100, 70});
    // No frame is stepped in this test, so the layout has to be rebuilt by hand before positions
    // are read.
    LayoutGroup::rebuildNow(root.gameObject());
    const auto top = [](Text& t) {
        return t.gameObject().getComponent<RectTransform>()->screenRect().max().y;
    };
    EXPECT_NEAR(top(a), 1280 - 20, 1e-3f);
    // A's top is 20 below 1280; its height of 50 and the spacing of 10 put B 80 below. B's 60 and
    // another 10 put C 150 below.
    EXPECT_NEAR(top(b), 1280 - 80, 1e-3f);
    EXPECT_NEAR(top(c), 1280 - 150, 1e-3f);
    EXPECT_NEAR(rt.rect().height, 20 + 50 + 10 + 60 + 10 + 70 + 20, 1e-3f);
    // The rows are stretched from their own width of 100 to the body's 720 less 5 on either side.
    EXPECT_NEAR(a.gameObject().getComponent<RectTransform>()->screenRect().width, 710, 1e-3f);
    b.gameObject().setActive(false);
    LayoutGroup::rebuildNow(root.gameObject());
    // A hidden row gives up its height and its spacing, so C moves up by 70 into B's place.
    EXPECT_NEAR(top(c), 1280 - 80, 1e-3f);
    EXPECT_NEAR(rt.rect().height, 20 + 50 + 10 + 70 + 20, 1e-3f);
}

TEST_F(UiTest, ScrollListRowsAreCopiedFromATemplate) {
    ScrollList& list = ui.scrollList("List", root);
    Text& rowTemplate = ui.text("Row", root, "template", {100, 200});
    rowTemplate.gameObject().setActive(false);
    for (int i = 0; i < 10; ++i) {
        GameObject& row = engine.scene().instantiate(rowTemplate.gameObject(), &list.content()->transform());
        // The text is set before the row is activated, so the row never becomes active with the
        // template's wording.
        row.getComponent<Text>()->setText("row " + std::to_string(i));
        row.setActive(true);
    }
    driver.step(); // layouts rebuild every frame
    EXPECT_EQ(list.content()->transform().childCount(), 10);
    EXPECT_NEAR(list.content()->rect().height, 2000, 1e-3f);
    // Ten rows of 200 make 2000, and the list shows 1280 of it, which leaves 720 to scroll.
    EXPECT_NEAR(list.overflow(), 720, 1e-3f);
    // Position 0 is the end of the list: the content is moved up by the whole overflow.
    list.setNormalizedPosition(0.0f);
    EXPECT_NEAR(list.content()->anchoredPosition().y, 720, 1e-3f);
    EXPECT_EQ(rowTemplate.text(), "template");
}

TEST_F(UiTest, CanvasWalkGivesDrawingOrderAndOpacity) {
    Image& panel = ui.panel("Panel", root, Color(0, 0, 0, 0.5f));
    // The group's alpha applies to the panel and to what lies under it. The 0.5 in the panel's own
    // colour is not part of the reported opacity, which would otherwise be 25.
    panel.gameObject().addComponent<CanvasGroup>().setAlpha(0.5f);
    ui.text("Title", panel.transform(), "Hi");
    GameObject& hidden = ui.text("Hidden", panel.transform(), "x").gameObject();
    hidden.setActive(false);
    ui.image("Icon", root, {10, 10});
    std::vector<std::string> order;
    canvas.forEachElement([&](GameObject& o, const Rect&, float alpha, int depth) {
        order.push_back(o.name() + ":" + std::to_string(depth) + ":" +
                        std::to_string(static_cast<int>(alpha * 100)));
    });
    // Parents come before their children and siblings in order of creation, with depth counted
    // from the canvas at 0. The inactive text is skipped, and Icon, outside the group, keeps 100.
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas:0:100", "Panel:1:50", "Title:2:50", "Icon:1:100"}));
}

// Counts how often its object becomes active, which shows when the panel switches the object on.
struct Page final : Component {
    int shown = 0;
    void onEnable() override { ++shown; }
};

TEST_F(UiTest, PanelAnimatorShowsAtOnceFadesOnRealTimeAndDeactivatesAfterHiding) {
    PanelAnimator& popup = ui.animatedPanel("Popup", root);
    // The popup is still inactive, so adding the page does not call onEnable() yet, and the count
    // is 0 until show().
    Page& page = popup.gameObject().addComponent<Page>();
    EXPECT_FALSE(popup.gameObject().activeSelf());
    engine.time().setTimeScale(0.0f); // a stopped game clock does not stop the animation
    popup.show();
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(page.shown, 1) << "the page's show handler ran inside show()";
    EXPECT_TRUE(popup.isShown());
    auto* group = popup.gameObject().getComponent<CanvasGroup>();
    // Part of the way through, alpha is between its ends; after 0.2 s in all, alpha and scale are
    // exactly 1.
    driver.advance(0.1);
    EXPECT_GT(group->alpha(), 0.3f);
    EXPECT_LT(group->alpha(), 1.0f);
    driver.advance(0.1);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(popup.transform().localScale(), Vector3::one());

    popup.hide();
    // isShown() follows the request at once, while the object stays active until the fade has
    // finished. Code that asks about one must not assume the other.
    EXPECT_FALSE(popup.isShown());
    EXPECT_TRUE(popup.gameObject().activeSelf());
    driver.advance(0.1);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    driver.advance(0.1);
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(UiTest, ShowingDuringAHideKeepsThePanelUp) {
    PanelAnimator& popup = ui.animatedPanel("Popup", root);
    popup.showImmediately();
    popup.hide();
    driver.advance(0.1);
    popup.show();
    // Much longer than the rest of the hide, so a deactivation left over from it would show up
    // here.
    driver.advance(0.5);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(popup.gameObject().getComponent<CanvasGroup>()->alpha(), 1.0f);

    // A button whose callback shows the popup again and then closes it: the close wins.
    Button& ok = ui.button("OK", popup.transform(), "OK");
    ok.onClick().add([&] {
        popup.show();
        popup.hide();
    });
    // Both calls happen within one press. The later hide() decides, and the wait gives its
    // animation time to switch the object off.
    driver.pressButton(ok);
    driver.advance(0.5);
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(UiTest, ImageFillIsClamped) {
    Image& bar = ui.image("Bar", root, {400, 20});
    bar.setFilled(true);
    bar.setFillAmount(0.5f);
    EXPECT_EQ(bar.fillAmount(), 0.5f);
    // Out-of-range amounts are brought to the nearer end, -1 to 0 and 3 to 1, so a reader of
    // fillAmount() gets a fraction.
    bar.setFillAmount(-1.0f);
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    bar.setFillAmount(3.0f);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
}

} // namespace
