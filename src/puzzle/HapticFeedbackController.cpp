/*
 * Forwards vibration requests to the haptics of the attached engine, each with the current frame
 * count. The engine pointer is not owned, so it has to be detached before that engine goes away.
 * The timed form and Cancel() need a vibrator, while the default form needs only an engine.
 */
#include "puzzle/HapticFeedbackController.hpp"

#include "platform/Engine.hpp"
#include "platform/Haptics.hpp"

namespace pirrowick {

engine::Engine* HapticFeedbackController::s_engine = nullptr;

void HapticFeedbackController::attach(engine::Engine* engine) { s_engine = engine; }

bool HapticFeedbackController::canVibrate() { return s_engine != nullptr && s_engine->haptics().hasVibrator(); }

void HapticFeedbackController::Vibrate() {
    // The vibrator's own argument-less vibration and the platform's default are one on the desktop.
    if (s_engine != nullptr) {
        s_engine->haptics().vibrateDefault(s_engine->time().frameCount());
    }
}

void HapticFeedbackController::Vibrate(std::int64_t milliseconds) {
    if (canVibrate()) {
        s_engine->haptics().vibrate(milliseconds, s_engine->time().frameCount());
    }
}

void HapticFeedbackController::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    if (s_engine == nullptr) {
        return;
    }
    // Without a vibrator the pattern is replaced by one default request.
    if (canVibrate()) {
        s_engine->haptics().vibratePattern(pattern, repeat, s_engine->time().frameCount());
    } else {
        s_engine->haptics().vibrateDefault(s_engine->time().frameCount());
    }
}

void HapticFeedbackController::Cancel() {
    if (canVibrate()) {
        s_engine->haptics().cancel(s_engine->time().frameCount());
    }
}

bool HapticFeedbackController::HasVibrator() { return true; }

} // namespace pirrowick
