#pragma once

#include "puzzle/SoundAndHapticFeedback.hpp"

#include <cstdint>

namespace pirrowick::engine {
class AudioSource;
class Slider;
} // namespace pirrowick::engine

namespace pirrowick {

/// The framework menu's sound and vibration switches and its click feedback. It lives with the kept
/// framework menu, persists the switches in both forms (the encrypted store's plain "useSounds" and
/// "canVibrate", and the preference integers "isSoundOn" and "IsVibrationOn") and pushes them into
/// the current level's `SoundManager`. The encrypted store must be bound before it is created.
class HapticAndSoundController final : public SoundAndHapticFeedback {
public:
    std::int64_t VibrationStrengthMS = 30;
    bool UseHaptic = true;
    bool UseSounds = true;
    engine::Handle<engine::AudioSource> soundSource;  ///< the click sound
    engine::Handle<engine::Slider> soundSlider;       ///< value 1 = on, 0 = off
    engine::Handle<engine::Slider> hapticSlider;

    /// Sound slider changed.
    void ToggleSoundPref();
    /// Haptic slider changed.
    void ToggleHapticPref();
    /// Click feedback of framework buttons.
    void PerformSoundAndHaptic() override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    static bool storedSwitch(const char* key);
};

} // namespace pirrowick
