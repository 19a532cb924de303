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

namespace pirrowick {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vector2;

namespace {

constexpr Vector2 kButtonSize{120.0f, 120.0f};
constexpr Vector2 kWideButton{320.0f, 110.0f};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
// Stacked elements sit at pixel offsets from one anchor, so they never overlap on a short
// (landscape, 720 pixels high) screen.
constexpr Vector2 kMiddle{0.5f, 0.5f};
constexpr Vector2 kBelow{0.0f, -135.0f};

/// A button whose first child is its icon image (the shading of the undo and vibration buttons
/// tints the button's image and this icon).
engine::Button& iconButton(GameObject& parent, const std::string& name, const std::string& picture, Vector2 anchor,
                           Vector2 offset, std::function<void()> handler) {
    engine::Button& button = UiFactory::button(parent, name, "Button/Round", "", anchor, kButtonSize, offset,
                                               std::move(handler));
    UiFactory::image(button.gameObject(), "Icon", picture, Vector2{0.5f, 0.5f}, kButtonSize * 0.7f);
    return button;
}

} // namespace

void LevelUiBuilder::build(engine::Engine& engine, GameManager& round, LevelManager& level, SoundManager& sound,
                           bool training) {
    GameObject& canvas = UiFactory::canvas(engine, "LevelCanvas", 0);
    const Handle<LevelManager> manager(level);
    const Handle<SoundManager> sounds(sound);
    engine::Engine* run = &engine;

    sound.CanvaslevelNumberText = UiFactory::text(canvas, "LevelCaption", "Level 1", Vector2{0.5f, 0.95f},
                                                  Vector2{400.0f, 70.0f}, {}, 44.0f);

    GameObject& bar = UiFactory::element(canvas, "ButtonsPanel", Vector2{0.5f, 0.5f}, {});
    bar.getComponent<engine::RectTransform>()->stretchOverParent();
    level.ButtonsPanel = bar;
    sound.ButtonsPanel = bar;
    sound.ReverseButton = iconButton(bar, "UndoButton", "Icon/Undo", Vector2{0.2f, 0.08f}, {}, [manager] {
        if (manager) {
            manager->reverseButton();
        }
    });
    engine::Button& newPole = iconButton(bar, "NewPoleButton", "Icon/NewPole", Vector2{0.8f, 0.08f}, {}, [manager] {
        if (manager) {
            manager->buttonNewPOle();
        }
    });
    GameObject& freeFace = UiFactory::image(newPole.gameObject(), "FreeFace", "Badge/Count", Vector2{1.0f, 1.0f},
                                            Vector2{56.0f, 56.0f})
                               .gameObject();
    sound.NewPoleCount = UiFactory::text(freeFace, "Count", "1", Vector2{0.5f, 0.5f}, Vector2{56.0f, 56.0f});
    UiFactory::image(newPole.gameObject(), "AdFace", "Badge/Ad", Vector2{1.0f, 1.0f}, Vector2{56.0f, 56.0f})
        .gameObject()
        .setActive(false);
    sound.newPoleButton = newPole;
    iconButton(bar, "RestartButton", "Icon/Restart", Vector2{0.5f, 0.08f}, {}, [manager] {
        if (manager) {
            manager->Restart();
        }
    });
    iconButton(bar, "HomeButton", "Icon/Home", Vector2{0.1f, 0.95f}, {}, [manager] {
        if (manager) {
            manager->HomeButton();
        }
    });
    iconButton(bar, "SettingsButton", "Icon/Settings", Vector2{0.9f, 0.95f}, {}, [sounds] {
        if (sounds) {
            sounds->SetingButton();
        }
    });
    engine::Button& skip = iconButton(bar, "SkipButton", "Icon/Skip", Vector2{0.9f, 0.95f}, kBelow, nullptr);
    SkipButton& skipper = skip.gameObject().addComponent<SkipButton>();
    skip.onClick().add([handle = Handle<SkipButton>(skipper)] {
        if (handle) {
            handle->NextScene();
        }
    });
    engine::Button& menu = iconButton(bar, "MenuButton", "Icon/Menu", Vector2{0.1f, 0.95f}, kBelow, nullptr);
    PlayDisableMenu& menuSwitch = menu.gameObject().addComponent<PlayDisableMenu>();
    menu.onClick().add([handle = Handle<PlayDisableMenu>(menuSwitch)] {
        if (handle) {
            handle->EnableZentaGamesMenu(true);
        }
    });

    GameObject& home = UiFactory::panel(canvas, "HomePanel", kShade);
    level.HomePanel = home;
    GameObject& circle = UiFactory::image(home, "circle", "Panel/Circle", kMiddle, Vector2{260.0f, 260.0f}, {0.0f, 150.0f})
                             .gameObject();
    UiFactory::text(circle, "number", "1", Vector2{0.5f, 0.5f}, Vector2{200.0f, 120.0f}, {}, 96.0f);
    UiFactory::button(home, "ResumeButton", "Button/Wide", "Resume", kMiddle, kWideButton, {0.0f, -40.0f},
                      [manager] {
                          if (manager && manager->HomePanel && manager->ButtonsPanel) {
                              manager->HomePanel->setActive(false);
                              manager->ButtonsPanel->setActive(true);
                          }
                      });
    UiFactory::button(home, "MapButton", "Button/Wide", "Level Map", kMiddle, kWideButton, {0.0f, -160.0f},
                      [run] { GameNavigation::openLevelMap(*run); });
    UiFactory::button(home, "RestartButton", "Button/Wide", "Restart", kMiddle, kWideButton, {0.0f, -280.0f},
                      [manager] {
                          if (manager) {
                              manager->Restart();
                          }
                      });

    GameObject& settings = UiFactory::panel(canvas, "SettingPanel", kShade);
    level.settingPanel = settings;
    sound.settingPanel = settings;
    engine::Button& soundButton = iconButton(settings, "SoundButton", "Icon/Sound", kMiddle, {-130.0f, 60.0f}, [sounds] {
        if (sounds) {
            sounds->ToggleSound();
        }
    });
    soundButton.gameObject().getComponent<engine::Image>()->setPicture("Button/SoundOn");
    sound.soundButton = soundButton;
    engine::Button& vibrationButton =
        iconButton(settings, "VibrationButton", "Icon/Vibration", kMiddle, {130.0f, 60.0f}, [sounds] {
            if (sounds) {
                sounds->ToggleVibration();
            }
        });
    vibrationButton.gameObject().getComponent<engine::Image>()->setPicture("Button/VibrationOn");
    sound.vibrationButton = vibrationButton;
    UiFactory::button(settings, "CloseButton", "Button/Wide", "Close", kMiddle, kWideButton, {0.0f, -100.0f},
                      [sounds] {
                          if (sounds) {
                              sounds->Closebutton();
                          }
                      });

    GameObject& win = UiFactory::panel(canvas, "WinningCanvas", kShade);
    round.WinningCanvas = win;
    win.setActive(false); // shown by the win sequence only
    UiFactory::text(win, "Title", "Level Complete!", kMiddle, Vector2{600.0f, 100.0f}, {0.0f, 170.0f}, 64.0f);
    UiFactory::button(win, "NextButton", "Button/Wide", "Next Level", kMiddle, kWideButton, {0.0f, 20.0f},
                      [manager] {
                          if (manager) {
                              manager->NextScene();
                          }
                      });
    UiFactory::button(win, "MapButton", "Button/Wide", "Level Map", kMiddle, kWideButton, {0.0f, -110.0f},
                      [run] { GameNavigation::openLevelMapAfterWin(*run); });

    if (training) {
        GameObject& cursor = UiFactory::element(canvas, "HandCursor", Vector2{0.0f, 0.0f}, Vector2{90.0f, 90.0f});
        UiFactory::image(cursor, "Hand", "Hand/Idle", Vector2{0.5f, 0.5f}, Vector2{90.0f, 90.0f});
        HandUI& hand = cursor.addComponent<HandUI>();
        hand.offset = Vector2{20.0f, -30.0f};
        hand.idle = "Hand/Idle";
        hand.click = "Hand/Click";
    }
}

} // namespace pirrowick
