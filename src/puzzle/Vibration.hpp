#pragma once

#include <cstdint>

namespace pirrowick {

/// The puzzle's vibration service: every vibration of a level goes through it, with the length
/// the caller gives (15 ms or 30 ms). It vibrates only while the current `SoundManager` has
/// vibration on. On this desktop platform a vibration is a request recorded by the engine (tests
/// read them; the front end may show them) and does nothing else.
class Vibration final {
public:
    /// Prepares the vibrator once (the round controller calls it at level start).
    static void Init();
    static bool initialized();
    /// One vibration of `milliseconds`, subject to the vibration switch.
    static void Vibrate(std::int64_t milliseconds);
    /// Forgets the preparation (tests and tools that run several engines in one process).
    static void reset();

private:
    static bool s_initialized;
};

} // namespace pirrowick
