#include "game/FrameworkRoot.hpp"

#include "backend/EncryptedSave.hpp"
#include "game/UiFactory.hpp"
#include "platform/AudioClip.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/PanelAnimator.hpp"
#include "platform/Screens.hpp"
#include "platform/Slider.hpp"
#include "puzzle/GameuUIController.hpp"
#include "puzzle/HapticAndSoundController.hpp"
#include "puzzle/PlayDisableMenu.hpp"

namespace pirrowick {

using engine::GameObject;
using engine::Handle;
using engine::Vector2;

namespace {

engine::Slider& switchSlider(GameObject& parent, const std::string& name, Vector2 anchor) {
    GameObject& object = UiFactory::element(parent, name, anchor, Vector2{200.0f, 60.0f});
    engine::Slider& slider = object.addComponent<engine::Slider>();
    slider.setRange(0.0f, 1.0f);
    slider.setWholeNumbers(true);
    slider.setValueWithoutNotify(1.0f);
    return slider;
}

} // namespace

GameObject& FrameworkRoot::ensure(engine::Engine& engine) {
    if (GameObject* kept = engine.scene().findIncludingInactive(kName);
        kept != nullptr && engine.screens().isKept(*kept)) {
        if (GameuUIController::instance != nullptr) {
            GameuUIController::instance->SetMenu(true);
        }
        return *kept;
    }
    if (!EncryptedSave::isBound()) {
        EncryptedSave::bind(&engine.preferences());
    }
    GameObject& root = UiFactory::canvas(engine, kName, 100);
    engine.screens().keep(root);
    GameuUIController& menu = root.addComponent<GameuUIController>();

    GameObject& panel = UiFactory::panel(root, "MenuPanel", engine::Color{0.08f, 0.10f, 0.20f, 0.95f});
    menu.smallMenuElements.emplace_back(panel);
    UiFactory::text(panel, "Title", "Pirrowick", Vector2{0.5f, 0.8f}, Vector2{600.0f, 120.0f}, {}, 80.0f);
    engine::Button& play = UiFactory::button(panel, "PlayButton", "Button/Play", "Play", Vector2{0.5f, 0.45f},
                                             Vector2{320.0f, 120.0f}, {}, nullptr);
    PlayDisableMenu& leave = play.gameObject().addComponent<PlayDisableMenu>();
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
    engine::Slider& sound = switchSlider(panel, "SoundSlider", Vector2{0.5f, 0.3f});
    engine::Slider& haptic = switchSlider(panel, "HapticSlider", Vector2{0.5f, 0.22f});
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
