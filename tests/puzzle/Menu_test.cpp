/*
 * Drives a board of two poles, one holding a single Red, and checks when the menu blocks taps, how
 * a restart and the debug button change it, and how three small UI components move or resize over
 * time. Each test builds its own Board before it touches the controller's shared static state or
 * adds objects to the scene. Nothing advances until the test runs frames, so durations are turned
 * into frame counts and some checks sit on the exact frame where a change is due.
 */
#include "puzzle/BoardFixture.hpp"

#include "platform/PanelAnimator.hpp"
#include "platform/RectTransform.hpp"
#include "puzzle/RotateUIElement.hpp"
#include "puzzle/ShineEffect.hpp"
#include "puzzle/fillParent.hpp"

namespace pirrowick::testing {
namespace {

using C = ColourEnum;

TEST(GameuUIController, PolesIgnoreTapsUntilThePlayButtonSwitchesTheMenuOff) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    std::vector<bool> told;
    GameuUIController::OnMenuEnabled().add([&told](bool on) { told.push_back(on); });
    GameuUIController::instance->SetMenu(true);
    board.frames(1);
    engine::GameObject& root = *board.engine->scene().find("ZentaGamesRoot");
    engine::GameObject& menuPanel = root.transform().find("MenuPanel")->gameObject();
    EXPECT_TRUE(menuPanel.activeSelf());
    board.tap(0);
    // Pole 0 holds a ring that a tap could lift, so Upward staying false shows that the menu
    // blocked the tap; the same tap lifts it at the end.
    EXPECT_FALSE(board.round().Upward);
    board.press(*root.transform().find("MenuPanel/PlayButton")->gameObject().getComponent<engine::Button>());
    EXPECT_FALSE(GameuUIController::MenuEnabled);
    EXPECT_FALSE(menuPanel.activeSelf());
    // The exact list also catches repeated notifications: one true from SetMenu, one false from
    // the button press.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    board.frames(1);
    board.tap(0);
    EXPECT_TRUE(board.round().Upward);
}

TEST(GameuUIController, ANewlyLoadedLevelStartsWithTheMenuUp) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    // The menu is off after the first load here, so the true below must come from the restart.
    EXPECT_FALSE(GameuUIController::MenuEnabled);
    board.level().Restart();
    board.frames(1);
    EXPECT_TRUE(GameuUIController::MenuEnabled);
    EXPECT_EQ(board.engine->scene().findObjectsOfType<GameuUIController>(true).size(), 1u);
    board.tap(0);
    EXPECT_FALSE(board.round().Upward);
}

TEST(GameuUIController, TheDebugButtonHidesTheMenuBehindTheLoaderForFiveSeconds) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    GameuUIController::instance->SetMenu(true);
    board.frames(1);
    GameuUIController::instance->GoNextLevelDebug();
    EXPECT_FALSE(GameuUIController::MenuEnabled);
    EXPECT_TRUE(GameuUIController::instance->solidLoader->gameObject().activeSelf());
    // Stops one frame short of five seconds; the next single frame must bring the menu back.
    board.frames(Board::framesFor(5.0) - 1);
    EXPECT_FALSE(GameuUIController::MenuEnabled);
    board.frames(1);
    EXPECT_TRUE(GameuUIController::MenuEnabled);
    board.seconds(1.0);
    EXPECT_FALSE(GameuUIController::instance->solidLoader->gameObject().activeSelf());
}

TEST(ShineEffect, WithDefaultsGrowsTo1_5In0_3sShrinksIn0_3sAndRests0_5s) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    engine::GameObject& shine = board.engine->scene().createObject("Shine");
    shine.addComponent<ShineEffect>();
    board.frames(1); // start: the grow's first step runs in this frame
    // At 120 frames a second the grow takes 36 frames: 1 + 34 leaves it one short of full size.
    board.frames(Board::framesFor(0.3) - 2);
    EXPECT_LT(shine.transform().localScale().x, 1.5f);
    board.frames(1);
    EXPECT_FLOAT_EQ(shine.transform().localScale().x, 1.5f);
    board.frames(Board::framesFor(0.3));
    EXPECT_NEAR(shine.transform().localScale().x, 0.0f, 1e-6);
    // It runs on real time: stopping game time does not stop it.
    board.engine->time().setTimeScale(0.0f);
    // Covers the 0.5 s rest and half of the next 0.3 s grow, all with game time stopped.
    board.frames(Board::framesFor(0.5) + Board::framesFor(0.15) + 1);
    EXPECT_GT(shine.transform().localScale().x, 0.5f);
}

TEST(RotateUIElementAndFillParent, SpinOnRealTimeAndStretchOverTheParent) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    engine::GameObject& spinner = board.engine->scene().createObject("Spinner");
    spinner.addComponent<RotateUIElement>();
    engine::GameObject& parent = board.engine->scene().createObject("Parent");
    parent.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {200.0f, 100.0f});
    engine::GameObject& element = board.engine->scene().createObject("Element");
    element.addComponent<engine::RectTransform>().place({0.0f, 0.0f}, {10.0f, 10.0f});
    element.addComponent<fillParent>().parentToSet = parent;
    board.engine->time().setTimeScale(0.0f);
    board.frames(1 + Board::framesFor(0.9));
    // 0.9 s for 90 degrees means 100 degrees a second, or about 0.83 a frame, so the tolerance
    // absorbs one frame of difference.
    EXPECT_NEAR(spinner.transform().localEulerAngles().z, 90.0f, 1.0f);
    EXPECT_EQ(element.transform().parent(), &parent.transform());
    const engine::Rect a = element.getComponent<engine::RectTransform>()->screenRect();
    const engine::Rect b = parent.getComponent<engine::RectTransform>()->screenRect();
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}

} // namespace
} // namespace pirrowick::testing
