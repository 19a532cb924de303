/*
 * Answers time questions from one replaceable source shared by the whole program. Both comparisons
 * go through `GetCurrentTime`, so a replaced clock drives them too.
 */
#include "economy/TimeUtils.hpp"

#include <chrono>
#include <limits>
#include <utility>

namespace pirrowick {

namespace {

// A function-local static is built on first use, so a call during static initialisation still
// finds it ready. Empty means the system clock.
TimeUtils::Clock& clockSource() {
    static TimeUtils::Clock clock;
    return clock;
}

} // namespace

engine::DateTime TimeUtils::GetCurrentTime() {
    const Clock& clock = clockSource();
    if (clock) {
        return clock();
    }
    return engine::DateTime::fromSystemClock(std::chrono::system_clock::now());
}

bool TimeUtils::isMinutesAgo(const engine::DateTime& toCheck, int minutes) {
    // now > toCheck + minutes, compared as a difference in ticks so that no sum leaves the calendar.
    const engine::DateTime::Ticks elapsed = GetCurrentTime() - toCheck;
    // With 12:00 and 5 minutes, exactly 12:05 is still false; one tick later is true.
    return elapsed > std::chrono::duration_cast<engine::DateTime::Ticks>(std::chrono::minutes(minutes));
}

int TimeUtils::secondsUntil(const engine::DateTime& toCheck) {
    const engine::DateTime now = GetCurrentTime();
    if (!(now < toCheck)) {
        return -1;
    }
    // With 0.4 seconds left this gives 0, so 0 still means "not reached" and only -1 means reached
    // or passed.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(toCheck - now).count();
    if (seconds > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(seconds);
}

void TimeUtils::setClock(Clock clock) { clockSource() = std::move(clock); }

void TimeUtils::resetClock() { clockSource() = nullptr; }

} // namespace pirrowick
