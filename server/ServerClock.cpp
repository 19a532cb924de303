/*
 * Reads and moves one optional pinned time under a mutex: while it is empty `now` follows the
 * system clock, and once `set` or `advance` fills it nothing here empties it again.
 */
#include "server/ServerClock.hpp"

namespace pirrowick::server {

engine::DateTime ServerClock::now() const {
    std::lock_guard lock(m_mutex);
    if (m_pinned) {
        return *m_pinned;
    }
    return engine::DateTime::fromSystemClock(std::chrono::system_clock::now());
}

void ServerClock::set(engine::DateTime time) {
    std::lock_guard lock(m_mutex);
    m_pinned = time;
}

void ServerClock::advance(std::chrono::seconds by) {
    std::lock_guard lock(m_mutex);
    if (!m_pinned) {
        m_pinned = engine::DateTime::fromSystemClock(std::chrono::system_clock::now());
    }
    *m_pinned = *m_pinned + by;
}

} // namespace pirrowick::server
