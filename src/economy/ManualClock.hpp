#pragma once

#include <chrono>

#include "platform/types/DateTime.hpp"

namespace pirrowick {

/// A game clock that stands still until it is moved, for tests and replays. While it lives it is
/// the source of `TimeUtils::GetCurrentTime`; its destruction restores the system clock. One at a
/// time; not copyable.
class ManualClock final {
public:
    /// Starts at `start` (by default 2024-01-01T00:00:00Z).
    explicit ManualClock(engine::DateTime start = engine::DateTime::fromParts(2024, 1, 1));
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    engine::DateTime now() const { return m_now; }
    void set(engine::DateTime now) { m_now = now; }

    template <class Rep, class Period>
    void advance(std::chrono::duration<Rep, Period> by) {
        m_now = m_now + by;
    }

private:
    engine::DateTime m_now;
};

} // namespace pirrowick
