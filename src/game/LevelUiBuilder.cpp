/*
 * Lays out the in-level canvas at fixed pixel sizes and connects it to the game in both
 * directions. Button handlers call into the level and sound managers, while the panels, texts and
 * buttons those managers and the round controller need are stored in their fields as they are
 * created. `boardBand` uses the same margins and button size as the button rows, so the board's
 * area and the buttons stay in step when a constant changes. The controllers must exist before
 * `build` runs.
 */
#include "game/LevelUiBuilder.hpp"

#include "game/GameNavigation.hpp"
#include "game/UiFactory.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/RectTransform.hpp"
#include "platform/Text.hpp"
#include "puzzle/GameManager.hpp"
#include "puzzle/HandUI.hpp"
#include "puzzle/LevelManager.hpp"
#include "puzzle/PlayDisableMenu.hpp"
#include "puzzle/SkipButton.hpp"
#include "puzzle/SoundManager.hpp"

#include <algorithm>

namespace pirrowick {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vector2;

namespace {

constexpr Vector2 kButtonSize{LevelUiBuilder::kRoundButton, LevelUiBuilder::kRoundButton};
constexpr Vector2 kWideButton{300.0f, 96.0f};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
// A dark card behind a panel's contents (it tints the panel plate).
constexpr Color kCard{0.22f, 0.26f, 0.40f, 0.97f};
// Anchors are fractions of the parent with y pointing up, so offsets from a top anchor are
// negative to move down into the screen, and those from a right anchor are negative to move left.
constexpr Vector2 kMiddle{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kTopCentre{0.5f, 1.0f};
constexpr Vector2 kBottomCentre{0.5f, 0.0f};
// Elements placed at an edge or a corner have their pivot there: the outer buttons sit the edge
// margin in from it, their neighbours one step further.
constexpr float kFirst = LevelUiBuilder::kEdgeMargin;
// One button plus one gap, 104 + 20 = 124, so the second button from a corner starts 144 from the
// edge.
constexpr float kStep = LevelUiBuilder::kRoundButton + LevelUiBuilder::kButtonGap;
// The bottom row's buttons, apart enough to be told apart by a thumb.
constexpr float kBottomStep = 190.0f;
constexpr Vector2 kBadge{54.0f, 54.0f};

/// A button whose first child is its icon image (the shading of the undo and vibration buttons
/// tints the button's image and this icon).
engine::Button& iconButton(GameObject& parent, const std::string& name, const std::string& picture, Vector2 anchor,
                           Vector2 offset, std::function<void()> handler) {
    // The text is left empty because the picture does the labelling. The icon is added right after
    // the button is made and takes about two thirds of its side.
    engine::Button& button = UiFactory::button(parent, name, "Button/Round", "", anchor, kButtonSize, offset,
                                               std::move(handler));
    UiFactory::image(button.gameObject(), "Icon", picture, Vector2{0.5f, 0.5f}, kButtonSize * 0.66f);
    return button;
}

// Each panel calls this before it adds its own contents, which keeps the card ahead of them among
// the panel's children.
void card(GameObject& panel, Vector2 size, Vector2 offset = {}) {
    UiFactory::image(panel, "Card", "Panel/Card", kMiddle, size, offset).setColor(kCard);
}

} // namespace

engine::Rect LevelUiBuilder::boardBand(Vector2 screen) {
    // The margin, the button and the padding add up to 138. The same amount is taken off the top
    // and the bottom, so a 1080 by 1920 screen gives a band of 1040 by 1644 at (20, 138).
    const float row = kEdgeMargin + kRoundButton + kBandPadding;
    // Clamped so that a screen lower than two rows gives a height of zero rather than a negative
    // one. Callers that divide by the height must allow for that.
    const float height = std::max(screen.y - 2.0f * row, 0.0f);
    const float width = std::max(screen.x - 2.0f * kEdgeMargin, 0.0f);
    return engine::Rect{(screen.x - width) * 0.5f, (screen.y - height) * 0.5f, width, height};
}

void LevelUiBuilder::build(engine::Engine& engine, GameManager& round, LevelManager& level, SoundManager& sound,
                           bool training) {
    GameObject& canvas = UiFactory::canvas(engine, "LevelCanvas", 0);
    // The handlers capture handles by value and test them before use, so a click finds out whether
    // its target still exists. Capturing the reference parameters instead would leave nothing to
    // test.
    const Handle<LevelManager> manager(level);
    const Handle<SoundManager> sounds(sound);
    // A plain pointer without a test: the engine has to outlive every button that captures it.
    engine::Engine* run = &engine;

    // The extra (104 - 70) / 2 = 17 lowers the caption so that its middle lies 72 below the top
    // edge, level with the middle of the corner buttons.
    sound.CanvaslevelNumberText = UiFactory::text(canvas, "LevelCaption", "Level 1", kTopCentre,
                                                  Vector2{260.0f, 70.0f},
                                                  {0.0f, -kFirst - (kRoundButton - 70.0f) * 0.5f}, 44.0f);

    GameObject& bar = UiFactory::element(canvas, "ButtonsPanel", Vector2{0.5f, 0.5f}, {});
    // Stretching the bar over the canvas makes its corners the screen's corners, which the anchors
    // of the buttons inside it depend on. Being one object, it also lets all the buttons be hidden
    // together.
    bar.getComponent<engine::RectTransform>()->stretchOverParent();
    level.ButtonsPanel = bar;
    sound.ButtonsPanel = bar;
    sound.ReverseButton = iconButton(bar, "UndoButton", "Icon/Undo", kBottomCentre, {-kBottomStep, kFirst}, [manager] {
        if (manager) {
            manager->reverseButton();
        }
    });
    engine::Button& newPole =
        iconButton(bar, "NewPoleButton", "Icon/NewPole", kBottomCentre, {kBottomStep, kFirst}, [manager] {
            if (manager) {
                manager->buttonNewPOle();
            }
        });
    // The badge overlaps the button's top right corner without reaching far into the board.
    GameObject& freeFace =
        UiFactory::image(newPole.gameObject(), "FreeFace", "Badge/Count", Vector2{1.0f, 1.0f}, kBadge, {14.0f, 10.0f})
            .gameObject();
    // The text sits inside the free face, so it disappears with that face when the face is
    // switched off.
    sound.NewPoleCount = UiFactory::text(freeFace, "Count", "1", Vector2{0.5f, 0.5f}, kBadge);
    // Both badge faces have the same place and size, so only one should be active at a time; the
    // button starts with the count showing.
    UiFactory::image(newPole.gameObject(), "AdFace", "Badge/Ad", Vector2{1.0f, 1.0f}, kBadge, {14.0f, 10.0f})
        .gameObject()
        .setActive(false);
    sound.newPoleButton = newPole;
    iconButton(bar, "RestartButton", "Icon/Restart", kBottomCentre, {0.0f, kFirst}, [manager] {
        if (manager) {
            manager->Restart();
        }
    });
    iconButton(bar, "HomeButton", "Icon/Home", kTopLeft, {kFirst, -kFirst}, [manager] {
        if (manager) {
            manager->HomeButton();
        }
    });
    // Settings go through the sound manager, unlike home and restart, which go through the level
    // manager.
    iconButton(bar, "SettingsButton", "Icon/Settings", kTopRight, {-kFirst, -kFirst}, [sounds] {
        if (sounds) {
            sounds->SetingButton();
        }
    });
    // Created without a handler because the `SkipButton` that handles the click is a component on
    // this same button and cannot exist before it. The listener is added once there is a handle to
    // capture.
    engine::Button& skip = iconButton(bar, "SkipButton", "Icon/Skip", kTopRight, {-kFirst - kStep, -kFirst}, nullptr);
    SkipButton& skipper = skip.gameObject().addComponent<SkipButton>();
    skip.onClick().add([handle = Handle<SkipButton>(skipper)] {
        if (handle) {
            handle->NextScene();
        }
    });
    engine::Button& menu = iconButton(bar, "MenuButton", "Icon/Menu", kTopLeft, {kFirst + kStep, -kFirst}, nullptr);
    // Follows the same sequence as the skip button: the button first, then the component on it,
    // then the listener.
    PlayDisableMenu& menuSwitch = menu.gameObject().addComponent<PlayDisableMenu>();
    menu.onClick().add([handle = Handle<PlayDisableMenu>(menuSwitch)] {
        if (handle) {
            handle->EnableZentaGamesMenu(true);
        }
    });

    // Home: the level's number on a disc beside the three choices.
    GameObject& home = UiFactory::panel(canvas, "HomePanel", kShade);
    level.HomePanel = home;
    card(home, Vector2{700.0f, 420.0f});
    UiFactory::text(home, "Title", "Level", kMiddle, Vector2{220.0f, 60.0f}, {-170.0f, 125.0f}, 44.0f);
    GameObject& circle =
        UiFactory::image(home, "circle", "Panel/Circle", kMiddle, Vector2{220.0f, 220.0f}, {-170.0f, -30.0f})
            .gameObject();
    UiFactory::text(circle, "number", "1", Vector2{0.5f, 0.5f}, Vector2{200.0f, 120.0f}, {}, 96.0f);
    // The three buttons are 110 apart and 96 high, leaving 14 between them. At x 130 their right
    // edge is at 280, mirroring the disc's left edge at -280.
    UiFactory::button(home, "ResumeButton", "Button/Wide", "Resume", kMiddle, kWideButton, {130.0f, 80.0f},
                      [manager] {
                          // All three handles are tested before either panel is touched, so the
                          // swap happens completely or not at all. Switching just one would leave
                          // both panels showing, or neither.
                          if (manager && manager->HomePanel && manager->ButtonsPanel) {
                              manager->HomePanel->setActive(false);
                              manager->ButtonsPanel->setActive(true);
                          }
                      });
    UiFactory::button(home, "MapButton", "Button/Wide", "Level Map", kMiddle, kWideButton, {130.0f, -30.0f},
                      [run] { GameNavigation::openLevelMap(*run); });
    UiFactory::button(home, "RestartButton", "Button/Wide", "Restart", kMiddle, kWideButton, {130.0f, -140.0f},
                      [manager] {
                          if (manager) {
                              manager->Restart();
                          }
                      });

    // Settings: the two switches, each named under its button, and the way back.
    GameObject& settings = UiFactory::panel(canvas, "SettingPanel", kShade);
    // The panel is registered with both managers, like the button bar, because each keeps its own
    // field for it; replacing the panel means updating both.
    level.settingPanel = settings;
    sound.settingPanel = settings;
    card(settings, Vector2{560.0f, 440.0f});
    UiFactory::text(settings, "Title", "Settings", kMiddle, Vector2{500.0f, 60.0f}, {0.0f, 160.0f}, 44.0f);
    engine::Button& soundButton = iconButton(settings, "SoundButton", "Icon/Sound", kMiddle, {-110.0f, 50.0f}, [sounds] {
        if (sounds) {
            sounds->ToggleSound();
        }
    });
    // `iconButton` gives every button the round plate, so the two switches get theirs replaced by
    // the picture for the on state. This relies on the button's object carrying an `Image`, as the
    // result is used without a test.
    soundButton.gameObject().getComponent<engine::Image>()->setPicture("Button/SoundOn");
    sound.soundButton = soundButton;
    UiFactory::text(settings, "SoundLabel", "Sound", kMiddle, Vector2{200.0f, 40.0f}, {-110.0f, -30.0f});
    engine::Button& vibrationButton =
        iconButton(settings, "VibrationButton", "Icon/Vibration", kMiddle, {110.0f, 50.0f}, [sounds] {
            if (sounds) {
                sounds->ToggleVibration();
            }
        });
    vibrationButton.gameObject().getComponent<engine::Image>()->setPicture("Button/VibrationOn");
    sound.vibrationButton = vibrationButton;
    UiFactory::text(settings, "VibrationLabel", "Vibration", kMiddle, Vector2{200.0f, 40.0f}, {110.0f, -30.0f});
    UiFactory::button(settings, "CloseButton", "Button/Wide", "Close", kMiddle, kWideButton, {0.0f, -140.0f},
                      [sounds] {
                          if (sounds) {
                              sounds->Closebutton();
                          }
                      });

    GameObject& win = UiFactory::panel(canvas, "WinningCanvas", kShade);
    round.WinningCanvas = win;
    win.setActive(false); // shown by the win sequence only
    card(win, Vector2{700.0f, 440.0f});
    UiFactory::text(win, "Title", "Level Complete!", kMiddle, Vector2{640.0f, 100.0f}, {0.0f, 130.0f}, 64.0f);
    UiFactory::button(win, "NextButton", "Button/Play", "Next Level", kMiddle, kWideButton, {0.0f, -10.0f},
                      [manager] {
                          if (manager) {
                              manager->NextScene();
                          }
                      });
    // Leaves through a different navigation call than the home panel's map button, so the map can
    // be opened as the result of a win.
    UiFactory::button(win, "MapButton", "Button/Wide", "Level Map", kMiddle, kWideButton, {0.0f, -125.0f},
                      [run] { GameNavigation::openLevelMapAfterWin(*run); });

    if (training) {
        // Anchored at the bottom left corner, so its offset is counted from the screen's origin.
        GameObject& cursor = UiFactory::element(canvas, "HandCursor", Vector2{0.0f, 0.0f}, Vector2{90.0f, 90.0f});
        UiFactory::image(cursor, "Hand", "Hand/Idle", Vector2{0.5f, 0.5f}, Vector2{90.0f, 90.0f});
        HandUI& hand = cursor.addComponent<HandUI>();
        hand.offset = Vector2{20.0f, -30.0f};
        hand.idle = "Hand/Idle";
        hand.click = "Hand/Click";
    }
}

} // namespace pirrowick
