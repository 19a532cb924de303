#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pirrowick::engine {

/// A UTC date and time from 0001-01-01T00:00:00 to 9999-12-31T23:59:59.9999999, with a resolution of
/// 100 nanoseconds (one tick). The default value, the earliest representable date (year 1), is what a
/// stored time that was never written reads as: test `year()` to tell it from a real date.
class DateTime final {
public:
    /// One tick: 100 ns.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    constexpr DateTime() = default;

    /// The earliest representable date, 0001-01-01T00:00:00.
    static constexpr DateTime minValue() { return DateTime(); }
    /// The latest representable date, 9999-12-31T23:59:59.9999999.
    static DateTime maxValue();
    /// Ticks since 0001-01-01T00:00:00. Throws `std::out_of_range` outside the representable range.
    static DateTime fromTicks(std::int64_t ticks);
    /// A calendar date and time (UTC). Throws `std::out_of_range` for a date or time that does not exist.
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              std::int64_t fractionTicks = 0);
    /// Converts a system clock time (UTC). Throws `std::out_of_range` outside the representable range.
    static DateTime fromSystemClock(std::chrono::system_clock::time_point time);

    /// Reads ISO 8601: "YYYY-MM-DD", or "YYYY-MM-DDTHH:MM[:SS[.fraction]]" with an optional zone
    /// designator ("Z", "+HH:MM", "-HHMM", "+HH"). Times with an offset are converted to UTC; times
    /// without one are taken as UTC. Fraction digits past the seventh are dropped. Gives nothing for
    /// any other text or for a date out of range.
    static std::optional<DateTime> tryParseIso8601(std::string_view text);
    /// Like `tryParseIso8601`; throws `std::invalid_argument` for text that is not such a date.
    static DateTime parseIso8601(std::string_view text);

    /// "YYYY-MM-DDTHH:MM:SS" with the fraction of the second, if any, trimmed of trailing zeros
    /// (up to 7 digits), followed by "Z": "2024-05-01T08:30:00Z", "2024-05-01T08:30:00.25Z".
    std::string toIso8601() const;

    std::int64_t ticks() const { return m_ticks; }
    /// The same instant on the system clock. Throws `std::out_of_range` for a time the system clock
    /// cannot hold (its 64-bit nanoseconds reach only the years 1678 to 2261; the never-stored
    /// year 1 is outside).
    std::chrono::system_clock::time_point toSystemClock() const;

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    /// Ticks past the whole second, 0 to 9999999.
    std::int64_t fractionTicks() const;

    /// Throws `std::out_of_range` when the result leaves the representable range.
    template <class Rep, class Period>
    DateTime operator+(std::chrono::duration<Rep, Period> d) const {
        return fromTicks(m_ticks + std::chrono::duration_cast<Ticks>(d).count());
    }
    template <class Rep, class Period>
    DateTime operator-(std::chrono::duration<Rep, Period> d) const {
        return fromTicks(m_ticks - std::chrono::duration_cast<Ticks>(d).count());
    }
    Ticks operator-(const DateTime& other) const { return Ticks(m_ticks - other.m_ticks); }

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    explicit constexpr DateTime(std::int64_t ticks) : m_ticks(ticks) {}

    std::int64_t m_ticks = 0;
};

} // namespace pirrowick::engine
