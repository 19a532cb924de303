#pragma once

#include "platform/Component.hpp"

namespace pirrowick {

/// The click feedback of framework buttons (a sound and a short vibration, each subject to the
/// player's switches), as the scene's sound-and-haptic controller gives it. Components that give
/// this feedback find the scene's one with `scene().findObjectOfType<SoundAndHapticFeedback>()`;
/// the controller derives from this class.
class SoundAndHapticFeedback : public engine::Component {
public:
    /// Plays the click sound and the short vibration.
    virtual void PerformSoundAndHaptic() = 0;
};

} // namespace pirrowick
