/*
 * Pins down DateTime: reading ISO 8601 text as UTC, calendar arithmetic, and conversion to and
 * from the system clock. Most parsing checks compare the text written back, so they cover
 * toIso8601 as well. Values run from year 1 to the end of year 9999, and leaving that range must
 * be an error, never a wrapped date.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/types/DateTime.hpp"

using pirrowick::engine::DateTime;
using namespace std::chrono_literals;

namespace {

struct ParseCase {
    const char* input;
    const char* utc;
};

class DateTimeParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(DateTimeParseTest, ReadsIso8601AsUtc) {
    const auto d = DateTime::tryParseIso8601(GetParam().input);
    ASSERT_TRUE(d) << GetParam().input;
    EXPECT_EQ(d->toIso8601(), GetParam().utc);
}

// A text without a zone is taken as UTC. An offset is subtracted, which may change the day:
// 01:30+0200 is 23:30 the day before. Seven fraction digits are kept and the rest cut off, so
// .123456789 gives .1234567 and not .1234568; trailing zeros are not written back.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTimeParseTest,
    testing::Values(ParseCase{"2024-05-01T08:30:00Z", "2024-05-01T08:30:00Z"},
                    ParseCase{"2024-05-01T08:30:00", "2024-05-01T08:30:00Z"},
                    ParseCase{"2024-05-01T08:30Z", "2024-05-01T08:30:00Z"},
                    ParseCase{"2024-05-01", "2024-05-01T00:00:00Z"},
                    ParseCase{"2024-05-01T08:30:00.1234567Z", "2024-05-01T08:30:00.1234567Z"},
                    ParseCase{"2024-05-01T08:30:00.250Z", "2024-05-01T08:30:00.25Z"},
                    ParseCase{"2024-05-01T08:30:00.123456789Z", "2024-05-01T08:30:00.1234567Z"},
                    ParseCase{"2024-05-01T08:30:00+02:00", "2024-05-01T06:30:00Z"},
                    ParseCase{"2024-05-01T01:30:00+0200", "2024-04-30T23:30:00Z"},
                    ParseCase{"2023-12-31T23:30:00-01", "2024-01-01T00:30:00Z"},
                    ParseCase{"2024-02-29T12:00:00Z", "2024-02-29T12:00:00Z"},
                    ParseCase{"0001-01-01T00:00:00", "0001-01-01T00:00:00Z"},
                    ParseCase{"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999Z"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return "case" + std::to_string(info.index); });

TEST(DateTimeTest, RejectsTextsThatAreNotDates) {
    // The two texts with offsets near the end are well formed, but converting them to UTC would
    // fall before the earliest date or after the latest.
    for (const char* bad : {"", "2024", "2024-5-1", "2023-02-29", "2024-13-01", "2024-04-31", "2024-05-01T24:00:00",
                            "2024-05-01T08:60:00", "2024-05-01 08:30:00", "2024-05-01T08:30:00.Z",
                            "2024-05-01T08:30:00Q", "2024-05-01T08:30:00+2", "0001-01-01T00:00:00+01:00",
                            "9999-12-31T23:59:59-01:00", "yesterday"}) {
        EXPECT_FALSE(DateTime::tryParseIso8601(bad)) << bad;
    }
    EXPECT_THROW(DateTime::parseIso8601("nope"), std::invalid_argument);
}

TEST(DateTimeTest, DefaultIsTheEarliestDate) {
    const DateTime never;
    EXPECT_EQ(never, DateTime::minValue());
    EXPECT_EQ(never.year(), 1);
    EXPECT_EQ(never.month(), 1);
    EXPECT_EQ(never.day(), 1);
    EXPECT_EQ(never.ticks(), 0);
}

TEST(DateTimeTest, CalendarPartsAndArithmetic) {
    const DateTime t = DateTime::fromParts(2024, 2, 28, 23, 59, 30, 5);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 28);
    EXPECT_EQ(t.hour(), 23);
    EXPECT_EQ(t.minute(), 59);
    EXPECT_EQ(t.second(), 30);
    EXPECT_EQ(t.fractionTicks(), 5);
    const DateTime later = t + 6h;
    // 2024 is a leap year, so six hours after 23:59:30 on 28 February is still in February.
    EXPECT_EQ(later.day(), 29);
    EXPECT_EQ(later - t, std::chrono::duration_cast<DateTime::Ticks>(6h));
    // 3650 days are two short of these ten years, which contain the leap days of 2016 and 2020, so
    // the result is 2 March 2014.
    EXPECT_EQ((t - std::chrono::hours(24 * 3650)).year(), 2014);
    EXPECT_THROW(DateTime::minValue() - 1s, std::out_of_range);
    EXPECT_THROW(DateTime::maxValue() + 1s, std::out_of_range);
    EXPECT_THROW(DateTime::fromParts(2023, 2, 29), std::out_of_range);
}

TEST(DateTimeTest, ConvertsFromAndToTheSystemClock) {
    const auto epoch = std::chrono::system_clock::time_point{};
    EXPECT_EQ(DateTime::fromSystemClock(epoch).toIso8601(), "1970-01-01T00:00:00Z");
    const auto t = epoch + std::chrono::seconds(1714552200) + std::chrono::microseconds(250000);
    const DateTime d = DateTime::fromSystemClock(t);
    EXPECT_EQ(d.toIso8601(), "2024-05-01T08:30:00.25Z");
    EXPECT_EQ(d.toSystemClock(), t);
}

TEST(DateTimeTest, RefusesToConvertATimeTheSystemClockCannotHold) {
    // Nanoseconds since 1970 in 64 bits reach from 1677-09-21 to 2262-04-11.
    EXPECT_THROW(DateTime::minValue().toSystemClock(), std::out_of_range);
    EXPECT_THROW(DateTime::maxValue().toSystemClock(), std::out_of_range);
    // The limits fall inside a day: midnight on 1677-09-21 is minutes too early, while midnight on
    // 2262-04-11 still fits. That is why the accepted dates below are 22 September and 11 April.
    EXPECT_THROW(DateTime::fromParts(1677, 9, 21).toSystemClock(), std::out_of_range);
    EXPECT_THROW(DateTime::fromParts(2262, 4, 12).toSystemClock(), std::out_of_range);
    for (const DateTime d : {DateTime::fromParts(1677, 9, 22), DateTime::fromParts(2262, 4, 11)}) {
        EXPECT_EQ(DateTime::fromSystemClock(d.toSystemClock()), d);
    }
}

} // namespace
