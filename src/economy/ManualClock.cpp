/*
 * Gives `TimeUtils` a callback that reads `m_now` through `this`, so later moves show at once.
 */
#include "economy/ManualClock.hpp"

#include "economy/TimeUtils.hpp"

namespace pirrowick {

ManualClock::ManualClock(engine::DateTime start) : m_now(start) {
    TimeUtils::setClock([this] { return m_now; });
}

ManualClock::~ManualClock() { TimeUtils::resetClock(); }

} // namespace pirrowick
