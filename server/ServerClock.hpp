#pragma once

#include "platform/types/DateTime.hpp"

#include <chrono>
#include <mutex>
#include <optional>

namespace pirrowick::server {

/// The back-end's clock, in UTC. It reads the system clock unless a test has pinned it (`set`), after
/// which it only moves when told (`advance`). Every rule that depends on time (energy refills,
/// session and code expiry, request waits) reads it, so tests drive time by hand. Thread-safe.
class ServerClock final {
public:
    engine::DateTime now() const;

    /// Pins the clock to `time`.
    void set(engine::DateTime time);
    /// Moves a pinned clock on (a clock that follows the system clock is pinned to now first).
    void advance(std::chrono::seconds by);

private:
    mutable std::mutex m_mutex;
    std::optional<engine::DateTime> m_pinned;
};

} // namespace pirrowick::server
