/*
 * Assembles the menu that stays over the game from screen to screen, or brings the kept one back.
 * On the first call `ensure` binds the save store, creates the canvas, marks it as kept, and then
 * adds the panel, the loader and the controllers on or under it. A later call returns as soon as
 * it has switched the existing menu on, so widgets and listeners are not built twice. The
 * controllers reach their widgets through fields, while clicks and slider changes come back to
 * them through listeners that hold handles.
 */
#include "game/FrameworkRoot.hpp"

#include "backend/EncryptedSave.hpp"
#include "game/UiFactory.hpp"
#include "platform/AudioClip.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/PanelAnimator.hpp"
#include "platform/Screens.hpp"
#include "platform/Slider.hpp"
#include "platform/Text.hpp"
#include "platform/Transform.hpp"
#include "puzzle/GameuUIController.hpp"
#include "puzzle/HapticAndSoundController.hpp"
#include "puzzle/PlayDisableMenu.hpp"

namespace pirrowick {

using engine::GameObject;
using engine::Handle;
using engine::Vector2;

namespace {

constexpr Vector2 kMiddle{0.5f, 0.5f};
// The settings card under the play button: one row per switch, its icon, its name, its switch.
constexpr Vector2 kCardSize{520.0f, 190.0f};
constexpr float kCardY = -175.0f;
constexpr float kRowStep = 76.0f;
constexpr Vector2 kSwitchSize{120.0f, 52.0f};

/// A slider used as an on/off switch (0 off, 1 on) in a row of the settings card, with its icon
/// and its name to the left.
engine::Slider& switchRow(GameObject& panel, const std::string& name, const std::string& icon,
                          const std::string& label, float y) {
    UiFactory::image(panel, name + "Icon", icon, kMiddle, Vector2{44.0f, 44.0f}, Vector2{-200.0f, y});
    engine::Text& text = UiFactory::text(panel, name + "Label", label, kMiddle, Vector2{240.0f, 48.0f},
                                         Vector2{-50.0f, y});
    text.setAlignment(engine::TextAlignment::Left);
    GameObject& object = UiFactory::element(panel, name, kMiddle, kSwitchSize, Vector2{170.0f, y});
    engine::Slider& slider = object.addComponent<engine::Slider>();
    slider.setRange(0.0f, 1.0f);
    // Whole numbers over the range 0 to 1 leave just the two end positions, which is what turns
    // the slider into a switch.
    slider.setWholeNumbers(true);
    // The row starts in the on position without reporting a change, so building it does not count
    // as a toggle.
    slider.setValueWithoutNotify(1.0f);
    return slider;
}

} // namespace

GameObject& FrameworkRoot::ensure(engine::Engine& engine) {
    // Inactive objects are searched too, so a hidden root is still found. An object that merely
    // shares the name but is not kept fails the second test, and a new root is built.
    if (GameObject* kept = engine.scene().findIncludingInactive(kName);
        kept != nullptr && engine.screens().isKept(*kept)) {
        if (GameuUIController::instance != nullptr) {
            GameuUIController::instance->SetMenu(true);
        }
        return *kept;
    }
    // Comes before the controllers are added, so a store is already bound by the time they exist.
    if (!EncryptedSave::isBound()) {
        EncryptedSave::bind(&engine.preferences());
    }
    GameObject& root = UiFactory::canvas(engine, kName, 100);
    engine.screens().keep(root);
    GameuUIController& menu = root.addComponent<GameuUIController>();

    // The menu: the game's name, a large play button and the sound and vibration switches, centred
    // over the whole screen (nothing of the level underneath reads through it).
    GameObject& panel = UiFactory::panel(root, "MenuPanel", engine::Color{0.07f, 0.09f, 0.18f, 0.97f});
    menu.smallMenuElements.emplace_back(panel);
    UiFactory::text(panel, "Title", "Pirrowick", kMiddle, Vector2{700.0f, 130.0f}, Vector2{0.0f, 215.0f}, 96.0f);
    UiFactory::text(panel, "Tagline", "Sort the rings, one colour to a pole", kMiddle, Vector2{700.0f, 44.0f},
                    Vector2{0.0f, 135.0f})
        .setColor(engine::Color{0.75f, 0.8f, 0.95f, 1.0f});
    // Created without a click handler, because the handler needs the `PlayDisableMenu` that can be
    // added only once the button's object exists.
    engine::Button& play = UiFactory::button(panel, "PlayButton", "Button/Play", "Play", kMiddle,
                                             Vector2{340.0f, 110.0f}, Vector2{0.0f, 25.0f}, nullptr);
    if (auto* label = play.transform().find("Label")) {
        label->gameObject().getComponent<engine::Text>()->setFontSize(44.0f);
    }
    PlayDisableMenu& leave = play.gameObject().addComponent<PlayDisableMenu>();
    // The listener holds a handle and tests it at each click, so a click does nothing once the
    // component is gone.
    play.onClick().add([handle = Handle<PlayDisableMenu>(leave)] {
        if (handle) {
            handle->EnableZentaGamesMenu(false);
        }
    });

    // The full-screen loading panel, shown and hidden with the panel animation.
    GameObject& loader = UiFactory::panel(root, "SolidLoader", engine::Color{0.0f, 0.0f, 0.0f, 0.85f});
    menu.solidLoader = loader.addComponent<engine::PanelAnimator>();
    loader.setActive(false);

    HapticAndSoundController& switches = root.addComponent<HapticAndSoundController>();
    GameObject& click = root.scene().createObject("ClickSound", &root.transform());
    switches.soundSource = click.addComponent<engine::AudioSource>(engine::AudioClip::create("MenuClick", 0.1f));
    UiFactory::image(panel, "SettingsCard", "Panel/Card", kMiddle, kCardSize, Vector2{0.0f, kCardY})
        .setColor(engine::Color{0.22f, 0.26f, 0.40f, 0.97f});
    // The two rows sit half a step above and below the card's centre: -175 + 38 = -137 for sound
    // and -175 - 38 = -213 for vibration.
    engine::Slider& sound = switchRow(panel, "SoundSlider", "Icon/Sound", "Sound", kCardY + kRowStep * 0.5f);
    engine::Slider& haptic = switchRow(panel, "HapticSlider", "Icon/Vibration", "Vibration", kCardY - kRowStep * 0.5f);
    switches.soundSlider = sound;
    switches.hapticSlider = haptic;
    const Handle<HapticAndSoundController> handle(switches);
    sound.onValueChanged().add([handle](float) {
        if (handle) {
            handle->ToggleSoundPref();
        }
    });
    haptic.onValueChanged().add([handle](float) {
        if (handle) {
            handle->ToggleHapticPref();
        }
    });
    return root;
}

} // namespace pirrowick
