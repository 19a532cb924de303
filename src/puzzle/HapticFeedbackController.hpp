#pragma once

#include <cstdint>
#include <vector>

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick {

/// The second vibrator service, for framework buttons. On this desktop platform the vibrator is the
/// engine's request record: `attach` hands it the run's engine (the framework menu does so when it
/// is created), and without one every call does nothing.
class HapticFeedbackController final {
public:
    HapticFeedbackController() = delete;

    /// The vibrator of this run (null detaches it).
    static void attach(engine::Engine* engine);
    static bool canVibrate();
    static bool attachedTo(const engine::Engine* engine) { return s_engine == engine; }

    /// The device's default vibration.
    static void Vibrate();
    /// One vibration of `milliseconds`; nothing when the device cannot vibrate.
    static void Vibrate(std::int64_t milliseconds);
    /// Off/on lengths in milliseconds, repeated from index `repeat` (-1: once).
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void Cancel();
    static bool HasVibrator();

private:
    static engine::Engine* s_engine;
};

} // namespace pirrowick
