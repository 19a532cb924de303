/*
 * Passes a button press on as one timed vibration, unless canVibrate is off.
 */
#include "puzzle/HapticFeedbackWrapper.hpp"

#include "puzzle/HapticFeedbackController.hpp"

namespace pirrowick {

void HapticFeedbackWrapper::Vibrate() {
    if (canVibrate) {
        HapticFeedbackController::Vibrate(vibrationStrength);
    }
}

} // namespace pirrowick
