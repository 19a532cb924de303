#include "puzzle/Vibration.hpp"

#include "platform/Engine.hpp"
#include "platform/Haptics.hpp"
#include "puzzle/SoundManager.hpp"

namespace pirrowick {

bool Vibration::s_initialized = false;

void Vibration::Init() {
    if (s_initialized) {
        return;
    }
    // The desktop has no vibrator handles to take: requests go to the engine's record.
    s_initialized = true;
}

bool Vibration::initialized() { return s_initialized; }

void Vibration::reset() { s_initialized = false; }

void Vibration::Vibrate(std::int64_t milliseconds) {
    SoundManager* sound = SoundManager::instance;
    if (sound == nullptr || !sound->isVibrationOn) {
        return;
    }
    sound->engine().haptics().vibrate(milliseconds, sound->engine().time().frameCount());
}

} // namespace pirrowick
