#pragma once

#include "platform/Component.hpp"

#include <cstdint>

namespace pirrowick {

/// A button handler that vibrates through `HapticFeedbackController`.
class HapticFeedbackWrapper final : public engine::Component {
public:
    bool canVibrate = true;
    std::int64_t vibrationStrength = 30; ///< milliseconds

    /// Vibrates `vibrationStrength` ms when `canVibrate`.
    void Vibrate();
};

} // namespace pirrowick
