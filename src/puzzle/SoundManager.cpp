/*
 * Keeps the sound and vibration switches, mirrors them in the stored preferences and shades the
 * buttons to match. The first object to awake registers itself in `instance` and reads the
 * switches; start then captures the button pictures that the refresh methods write back. A toggle
 * flips its flag, saves it and refreshes its button. Other code reaches the current flags and
 * sources through `instance`.
 */
#include "puzzle/SoundManager.hpp"

#include "platform/Audio.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Engine.hpp"
#include "platform/Preferences.hpp"
#include "platform/Button.hpp"
#include "platform/Image.hpp"
#include "puzzle/Vibration.hpp"

namespace pirrowick {

using engine::Color;

namespace {

constexpr int kButtonVibrationMs = 30;
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

engine::Image* imageOf(engine::GameObject& object) { return object.getComponent<engine::Image>(); }

void setColor(engine::GameObject& object, Color color) {
    if (engine::Image* image = imageOf(object)) {
        image->setColor(color);
    }
}

void setFirstChildColor(engine::GameObject& object, Color color) {
    if (object.transform().childCount() > 0) {
        setColor(object.transform().child(0).gameObject(), color);
    }
}

} // namespace

SoundManager* SoundManager::instance = nullptr;

void SoundManager::awake() {
    // A later manager asks for its own object's destruction and returns before registering, so the
    // first one stays current.
    if (instance != nullptr && instance != this) {
        engine().scene().destroy(gameObject());
        return;
    }
    instance = this;
    const engine::Preferences& prefs = engine().preferences();
    isVibrationOn = prefs.getInt("IsVibrationOn", 1) == 1;
    isSoundOn = prefs.getInt("isSoundOn", 1) == 1;
}

void SoundManager::onDestroy() {
    // A rejected duplicate also gets here; the comparison stops it from clearing the registration
    // of the manager that is still in use.
    if (instance == this) {
        instance = nullptr;
    }
}

void SoundManager::start() {
    if (soundButton) {
        if (engine::Image* image = imageOf(soundButton->gameObject())) {
            soundOnSprite = image->picture();
        }
    }
    if (vibrationButton) {
        if (engine::Image* image = imageOf(vibrationButton->gameObject())) {
            vibrationOnSprite = image->picture();
        }
    }
    // The refresh methods put the captured names back on the images, so both captures above must
    // come first.
    refreshSoundButton();
    refreshVibrationButton();
}

void SoundManager::ToggleSound() {
    isSoundOn = !isSoundOn;
    // Pausing takes the inverse of the flag just flipped: sound off means paused.
    engine().audio().setPaused(!isSoundOn);
    engine().preferences().setInt("isSoundOn", isSoundOn ? 1 : 0);
    engine().preferences().save();
    refreshSoundButton();
}

void SoundManager::ToggleVibration() {
    // Flipping before the save and the refresh matters, since both read the new value.
    // `Vibration::Vibrate` tests the same flag, so the change applies from the next request.
    isVibrationOn = !isVibrationOn;
    engine().preferences().setInt("IsVibrationOn", isVibrationOn ? 1 : 0);
    engine().preferences().save();
    refreshVibrationButton();
}

void SoundManager::refreshSoundButton() {
    if (!soundButton) {
        return;
    }
    engine::GameObject& button = soundButton->gameObject();
    if (engine::Image* image = imageOf(button)) {
        image->setPicture(soundOnSprite);
    }
    if (isSoundOn) {
        setColor(button, kWhite);
        for (engine::Image* image : button.getComponentsInChildren<engine::Image>(true)) {
            image->setColor(kWhite);
        }
        return;
    }
    setColor(button, Color{0.5f, 0.5f, 0.5f, 0.5f});
    for (engine::Image* image : button.getComponentsInChildren<engine::Image>(true)) {
        image->setColor(Color{0.5f, 0.5f, 0.5f, 0.9f});
    }
}

void SoundManager::refreshVibrationButton() {
    if (!vibrationButton) {
        return;
    }
    engine::GameObject& button = vibrationButton->gameObject();
    if (engine::Image* image = imageOf(button)) {
        image->setPicture(vibrationOnSprite);
    }
    if (isVibrationOn) {
        setColor(button, kWhite);
        setFirstChildColor(button, kWhite);
        return;
    }
    setColor(button, Color{0.5f, 0.5f, 0.5f, 0.85f});
    setFirstChildColor(button, Color{0.5f, 0.5f, 0.5f, 0.9f});
}

void SoundManager::UpdateReverseButton() {
    if (!ReverseButton) {
        return;
    }
    // Only brightness follows `ReverseActive`, 1.0 or 0.5. The alphas are fixed at 1.0 for the
    // button and 0.9 for its first child.
    const float shade = ReverseActive ? 1.0f : 0.5f;
    engine::GameObject& button = ReverseButton->gameObject();
    setColor(button, Color{shade, shade, shade, 1.0f});
    setFirstChildColor(button, Color{shade, shade, shade, 0.9f});
}

void SoundManager::SetingButton() {
    // With the scale at 0, waits counted in game time stand still until `Closebutton` sets it back
    // to 1; it does not restore an earlier scale.
    engine().time().setTimeScale(0.0f);
    if (settingPanel) {
        settingPanel->setActive(true);
    }
    if (ButtonsPanel) {
        ButtonsPanel->setActive(false);
    }
    Vibration::Vibrate(kButtonVibrationMs);
}

void SoundManager::Closebutton() {
    engine().time().setTimeScale(1.0f);
    if (settingPanel) {
        settingPanel->setActive(false);
    }
    if (ButtonsPanel) {
        ButtonsPanel->setActive(true);
    }
    Vibration::Vibrate(kButtonVibrationMs);
}

void SoundManager::playClick(const std::shared_ptr<const engine::AudioClip>& clip) {
    // A missing source or a missing clip makes this a silent no-op, so callers need not test
    // either.
    if (clickSound && clip) {
        clickSound->playOneShot(clip);
    }
}

void SoundManager::playSource(const engine::Handle<engine::AudioSource>& source) {
    if (source) {
        source->play();
    }
}

} // namespace pirrowick
