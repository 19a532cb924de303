/*
 * Loads the sound and vibration switches, applies slider changes and plays click feedback. awake()
 * reads the encrypted store and hands the values to the sliders, the audio pause and SoundManager;
 * each toggle writes store and preferences, then reads its switch back. PerformSoundAndHaptic()
 * goes by the two cached flags. The vibrator attachment made in awake() is given up in
 * onDestroy().
 */
#include "puzzle/HapticAndSoundController.hpp"

#include "backend/EncryptedSave.hpp"
#include "platform/Audio.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Engine.hpp"
#include "platform/Preferences.hpp"
#include "platform/Slider.hpp"
#include "puzzle/HapticFeedbackController.hpp"
#include "puzzle/SoundManager.hpp"

namespace pirrowick {

namespace {

constexpr const char* kUseSounds = "useSounds";
constexpr const char* kCanVibrate = "canVibrate";

} // namespace

bool HapticAndSoundController::storedSwitch(const char* key) {
    // A stored false and an absent key read alike through Fetch: absent means on.
    return !EncryptedSave::hasKey(key) || EncryptedSave::Fetch<bool>(key);
}

void HapticAndSoundController::awake() {
    HapticFeedbackController::attach(&engine());
    UseHaptic = storedSwitch(kCanVibrate);
    UseSounds = storedSwitch(kUseSounds);
    // Without notify, since showing the stored state is no change by the player and must not run a
    // toggle that saves.
    if (soundSlider) {
        soundSlider->setValueWithoutNotify(UseSounds ? 1.0f : 0.0f);
    }
    if (hapticSlider) {
        hapticSlider->setValueWithoutNotify(UseHaptic ? 1.0f : 0.0f);
    }
    engine().audio().setPaused(!UseSounds);
    if (SoundManager* sound = SoundManager::instance) {
        sound->isVibrationOn = UseHaptic;
        sound->isSoundOn = UseSounds;
    }
}

void HapticAndSoundController::onDestroy() {
    // Another engine may have been attached since then; its attachment stays.
    if (HapticFeedbackController::attachedTo(&engine())) {
        HapticFeedbackController::attach(nullptr);
    }
}

void HapticAndSoundController::ToggleSoundPref() {
    // Only an exact 1 counts as on, so a missing slider stores off.
    const bool on = soundSlider && soundSlider->value() == 1.0f;
    EncryptedSave::Save(kUseSounds, on);
    engine().audio().setPaused(!on);
    engine().preferences().setInt("isSoundOn", on ? 1 : 0);
    engine().preferences().save();
    if (SoundManager* sound = SoundManager::instance) {
        sound->isSoundOn = on;
    }
    UseSounds = storedSwitch(kUseSounds);
}

void HapticAndSoundController::ToggleHapticPref() {
    const bool on = hapticSlider && hapticSlider->value() == 1.0f;
    EncryptedSave::Save(kCanVibrate, on);
    engine().preferences().setInt("IsVibrationOn", on ? 1 : 0);
    engine().preferences().save();
    if (SoundManager* sound = SoundManager::instance) {
        sound->isVibrationOn = on;
    }
    UseHaptic = storedSwitch(kCanVibrate);
}

void HapticAndSoundController::PerformSoundAndHaptic() {
    if (UseHaptic) {
        HapticFeedbackController::Vibrate(VibrationStrengthMS);
    }
    if (UseSounds && soundSource) {
        soundSource->play();
    }
}

} // namespace pirrowick
