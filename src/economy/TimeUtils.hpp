#pragma once

#include <functional>

#include "platform/types/DateTime.hpp"

namespace pirrowick {

/// The game clock: every time that the game stores or compares (cooldowns, daily pop-ins, energy
/// refills, caches) comes from here, in UTC. Nothing else in game code reads the wall clock.
///
/// The source is replaceable (`setClock`, or a `ManualClock` in tests and tools) so that every
/// cooldown and day boundary can be driven exactly. Main thread only.
class TimeUtils final {
public:
    using Clock = std::function<engine::DateTime()>;

    TimeUtils() = delete;

    /// Now, in UTC.
    static engine::DateTime GetCurrentTime();

    /// True when now is strictly later than `toCheck` plus `minutes` minutes. A `toCheck` that was
    /// never stored (year 1) is always long ago.
    static bool isMinutesAgo(const engine::DateTime& toCheck, int minutes);

    /// When now is strictly earlier than `toCheck`: the whole seconds from now to it, the fraction
    /// dropped (at most the largest int); otherwise -1.
    static int secondsUntil(const engine::DateTime& toCheck);

    /// Replaces the source of `GetCurrentTime`; an empty function restores the system clock.
    static void setClock(Clock clock);
    /// Back to the system clock.
    static void resetClock();
};

} // namespace pirrowick
