/*
 * Holds a UTC instant as a single count of 100 ns ticks from year 1 and converts it to and from
 * calendar parts, the system clock and ISO 8601 text. The calendar arithmetic goes through a day
 * number: one pair of helpers maps dates to days and back, and the time of day is what remains
 * after whole days. Values from outside pass range checks before they become a DateTime; a failure
 * is an exception, or an empty result from the non-throwing parser.
 */
#include "platform/types/DateTime.hpp"

#include <cstdio>
#include <stdexcept>

namespace pirrowick::engine {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Days from 0001-01-01 to 9999-12-31 inclusive.
constexpr std::int64_t kDaysInRange = 3'652'059;
// The last tick of 9999-12-31. It is about 3.16e18, so it fits a signed 64-bit integer with ample
// room for adding or subtracting a zone offset.
constexpr std::int64_t kMaxTicks = kDaysInRange * kTicksPerDay - 1;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719'162;

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end of the year: January and
    // February belong to the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    // Finds the days before month `mp` (March is 0) without a table: April gives (153 + 2) / 5 =
    // 31, the length of March.
    const int doy = (153 * mp + 2) / 5 + day - 1;
    // For 1970-01-01 the era is 4, the year in it 369 and the day 306, so doe is 135080 and 4 *
    // 146097 + 135080 - 719468 is 0.
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Days since 1970-01-01, shifted to 0001-01-01.
    const std::int64_t unixDays = static_cast<std::int64_t>(era) * 146'097 + doe - 719'468;
    return unixDays + kUnixEpochDays;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of `daysFromCivil`, with the same March-based years and 400-year eras.
Civil civilFromDays(std::int64_t days) {
    const std::int64_t z = days - kUnixEpochDays + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    // Takes out the leap days so that dividing by 365 gives the year of the era. The last term
    // matters on the final day: doe 146096 gives 145999 / 365 = 399, where without it the result
    // would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Civil{static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` digits at `pos`.
bool readDigits(std::string_view text, size_t& pos, size_t count, int& value) {
    if (pos + count > text.size()) {
        return false;
    }
    // A failure past this point leaves `pos` unmoved but `value` partly read.
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

} // namespace

DateTime DateTime::maxValue() { return DateTime(kMaxTicks); }

DateTime DateTime::fromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) {
        throw std::out_of_range("date-time out of range");
    }
    return DateTime(ticks);
}

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t fractionTicks) {
    // The order matters: the month is checked before `daysInMonth` uses it as an index. Second 60
    // is refused, so leap seconds cannot be represented.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 ||
        fractionTicks >= kTicksPerSecond) {
        throw std::out_of_range("no such date-time");
    }
    const std::int64_t seconds = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
    return DateTime(daysFromCivil(year, month, day) * kTicksPerDay + seconds * kTicksPerSecond + fractionTicks);
}

DateTime DateTime::fromSystemClock(std::chrono::system_clock::time_point time) {
    // The cast cuts toward zero, so with a finer clock a time before 1970 that falls between two
    // ticks lands on the later one.
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
    return fromTicks(sinceEpoch + kUnixEpochDays * kTicksPerDay);
}

std::chrono::system_clock::time_point DateTime::toSystemClock() const {
    using Clock = std::chrono::system_clock;
    const Ticks sinceEpoch(m_ticks - kUnixEpochDays * kTicksPerDay);
    // A 64-bit nanosecond clock spans only the years 1678 to 2261; beyond them the cast would overflow.
    constexpr Ticks kEarliest = std::chrono::duration_cast<Ticks>(Clock::duration::min());
    constexpr Ticks kLatest = std::chrono::duration_cast<Ticks>(Clock::duration::max());
    // Both limits were cut toward zero when converted to ticks, so they lie within the clock's
    // span and the cast back cannot overflow.
    if (sinceEpoch < kEarliest || sinceEpoch > kLatest) {
        throw std::out_of_range("date-time outside the system clock's range");
    }
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(sinceEpoch));
}

int DateTime::year() const { return civilFromDays(m_ticks / kTicksPerDay).year; }
int DateTime::month() const { return civilFromDays(m_ticks / kTicksPerDay).month; }
int DateTime::day() const { return civilFromDays(m_ticks / kTicksPerDay).day; }
// Tick 0 is a midnight, so remainders by day, hour and minute give the time of day with no
// calendar work.
int DateTime::hour() const { return static_cast<int>(m_ticks % kTicksPerDay / (3600 * kTicksPerSecond)); }
int DateTime::minute() const { return static_cast<int>(m_ticks % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int DateTime::second() const { return static_cast<int>(m_ticks % (60 * kTicksPerSecond) / kTicksPerSecond); }
std::int64_t DateTime::fractionTicks() const { return m_ticks % kTicksPerSecond; }

std::string DateTime::toIso8601() const {
    const Civil c = civilFromDays(m_ticks / kTicksPerDay);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, hour(), minute(),
                  second());
    std::string out(buffer);
    std::int64_t fraction = fractionTicks();
    if (fraction != 0) {
        char digits[24];
        // Seven digits with leading zeros keep the place value: 500 ticks is "0000500" and is
        // trimmed to "00005".
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
        std::string f(digits);
        while (!f.empty() && f.back() == '0') {
            f.pop_back();
        }
        out += '.';
        out += f;
    }
    out += 'Z';
    return out;
}

std::optional<DateTime> DateTime::tryParseIso8601(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-' ||
        !readDigits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-' ||
        !readDigits(text, pos, 2, day)) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    std::int64_t offsetSeconds = 0;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != 't') {
            return std::nullopt;
        }
        ++pos;
        if (!readDigits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':' ||
            !readDigits(text, pos, 2, minute)) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!readDigits(text, pos, 2, second)) {
                return std::nullopt;
            }
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                size_t digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // Stopping at seven digits keeps the value below one second in ticks, however
                    // long the fraction is.
                    if (digits < 7) {
                        fraction = fraction * 10 + (text[pos] - '0');
                    }
                    ++digits;
                    ++pos;
                }
                if (digits == 0) {
                    return std::nullopt;
                }
                // Scales a short fraction up to ticks: ".25" reads as 25 and becomes 2500000.
                for (size_t i = digits; i < 7; ++i) {
                    fraction *= 10;
                }
            }
        }
        if (pos < text.size()) {
            const char zone = text[pos];
            if (zone == 'Z' || zone == 'z') {
                ++pos;
            } else if (zone == '+' || zone == '-') {
                ++pos;
                int oh = 0, om = 0;
                if (!readDigits(text, pos, 2, oh)) {
                    return std::nullopt;
                }
                if (pos < text.size()) {
                    if (text[pos] == ':') {
                        ++pos;
                    }
                    if (!readDigits(text, pos, 2, om)) {
                        return std::nullopt;
                    }
                }
                if (oh > 14 || om > 59) {
                    return std::nullopt;
                }
                offsetSeconds = (zone == '+' ? 1 : -1) * (static_cast<std::int64_t>(oh) * 3600 + om * 60);
            } else {
                return std::nullopt;
            }
        }
        if (pos != text.size()) {
            return std::nullopt;
        }
    }
    // The syntax checks above accept any digits; a date such as 2023-02-29 is found out here by
    // `fromParts`.
    try {
        const DateTime local = fromParts(year, month, day, hour, minute, second, fraction);
        // A positive offset means local time is ahead of UTC, so it is subtracted:
        // 2024-05-01T00:30+02:00 becomes 2024-04-30T22:30Z. `fromTicks` checks again because the
        // shift can leave the range at either end.
        return fromTicks(local.m_ticks - offsetSeconds * kTicksPerSecond);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

DateTime DateTime::parseIso8601(std::string_view text) {
    if (auto d = tryParseIso8601(text)) {
        return *d;
    }
    throw std::invalid_argument("not an ISO 8601 date-time: \"" + std::string(text.substr(0, 64)) + "\"");
}

} // namespace pirrowick::engine
