/*
 * Checks countdown and elapsed-time arithmetic at its boundaries, down to a single tick. A
 * ManualClock is never passed to TimeUtils: while one is in scope, TimeUtils reads its time, and
 * afterwards it reads the system clock again. The object must therefore stay alive for as long as
 * a case needs the fixed time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "economy/ManualClock.hpp"
#include "economy/TimeUtils.hpp"

namespace pirrowick {
namespace {

using engine::DateTime;
using namespace std::chrono_literals;

constexpr DateTime::Ticks kOneTick{1};

// Zero and -1 differ: 0 means less than a second is left, even a single tick, and -1 means the
// moment has been reached or passed. 90.7 seconds gives 90.
TEST(TimeUtils, SecondsUntilDropsTheFraction) {
    ManualClock clock(DateTime::fromParts(2024, 3, 10, 12, 0, 0));
    EXPECT_EQ(TimeUtils::secondsUntil(clock.now() + 90700ms), 90);
    EXPECT_EQ(TimeUtils::secondsUntil(clock.now() + 999ms), 0);
    EXPECT_EQ(TimeUtils::secondsUntil(clock.now() + kOneTick), 0);
    EXPECT_EQ(TimeUtils::secondsUntil(clock.now()), -1);
    EXPECT_EQ(TimeUtils::secondsUntil(clock.now() - 5s), -1);
    EXPECT_EQ(TimeUtils::secondsUntil(DateTime()), -1);
}

// The distance is thousands of years, far more seconds than an int holds, so the result is capped.
TEST(TimeUtils, SecondsUntilTheFarFutureStaysAnInt) {
    ManualClock clock(DateTime::fromParts(2024, 3, 10));
    EXPECT_EQ(TimeUtils::secondsUntil(DateTime::maxValue()), std::numeric_limits<int>::max());
}

// At exactly 1440 minutes the answer is still false; one more tick makes it true. A stamp equal to
// now or in the future is not in the past even for 0 minutes.
TEST(TimeUtils, MinutesAgoIsStrict) {
    const DateTime stamp = DateTime::fromParts(2024, 3, 10, 23, 59, 30);
    ManualClock clock(stamp + 1440min);
    EXPECT_FALSE(TimeUtils::isMinutesAgo(stamp, 1440));
    clock.advance(kOneTick);
    EXPECT_TRUE(TimeUtils::isMinutesAgo(stamp, 1440));
    EXPECT_TRUE(TimeUtils::isMinutesAgo(stamp, 0));
    EXPECT_FALSE(TimeUtils::isMinutesAgo(clock.now(), 0));
    EXPECT_FALSE(TimeUtils::isMinutesAgo(clock.now() + 1s, 0));
}

// A default DateTime lies in year 1 and is treated as an ordinary old time, so a span longer than
// the time since then yields false.
TEST(TimeUtils, NeverStoredIsLongAgo) {
    ManualClock clock;
    EXPECT_TRUE(TimeUtils::isMinutesAgo(DateTime(), 1440));
    EXPECT_TRUE(TimeUtils::isMinutesAgo(DateTime(), 10 * 525600));     // ten years
    EXPECT_FALSE(TimeUtils::isMinutesAgo(DateTime(), std::numeric_limits<int>::max())); // ~4085 years
}

TEST(TimeUtils, WithoutAManualClockReadsTheSystemClockInUtc) {
    {
        ManualClock clock(DateTime::fromParts(2001, 2, 3));
        EXPECT_EQ(TimeUtils::GetCurrentTime(), DateTime::fromParts(2001, 2, 3));
    }
    // Bracketing the reading between two system times avoids a tolerance, and equality is allowed
    // because neighbouring readings may coincide.
    const auto before = DateTime::fromSystemClock(std::chrono::system_clock::now());
    const auto now = TimeUtils::GetCurrentTime();
    const auto after = DateTime::fromSystemClock(std::chrono::system_clock::now());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

} // namespace
} // namespace pirrowick
