// DateTime: ISO 8601 texts (stored timestamps, the back-end's dates) and the calendar arithmetic on
// what was read.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/types/DateTime.hpp"
#include "platform/types/Json.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::engine::DateTime;
using pirrowick::engine::Json;
using pirrowick::engine::JsonError;
using pirrowick::fuzz::require;

// Reads the input as a date through both parsers, which must agree, then takes a parsed time
// through each other form (text, calendar parts, ticks, system clock, JSON) and expects the same
// time back. Exceptions not caught here escape and end the run as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<DateTime> parsed = DateTime::tryParseIso8601(text);
    try {
        const DateTime d = DateTime::parseIso8601(text);
        require(parsed && *parsed == d, "parseIso8601 agrees with tryParseIso8601");
    } catch (const std::invalid_argument&) {
        require(!parsed, "parseIso8601 raises only when tryParseIso8601 gives nothing");
    }
    if (parsed) {
        const DateTime d = *parsed;
        require(d >= DateTime::minValue() && d <= DateTime::maxValue(), "within the representable range");
        const std::string iso = d.toIso8601();
        const auto back = DateTime::tryParseIso8601(iso);
        require(back && *back == d, "toIso8601 reads back as the same time");
        require(DateTime::fromParts(d.year(), d.month(), d.day(), d.hour(), d.minute(), d.second(),
                                    d.fractionTicks()) == d,
                "the calendar parts rebuild the same time");
        require(DateTime::fromTicks(d.ticks()) == d, "ticks rebuild the same time");
        try {
            require(DateTime::fromSystemClock(d.toSystemClock()) == d, "the system clock round trip");
        } catch (const std::out_of_range&) {
            // A 64-bit count of nanoseconds around 1970 reaches from 1677 to 2262. The years 1679
            // to 2260 lie wholly inside, so a refusal there fails, while one in 1678 is accepted.
            require(d.year() < 1679 || d.year() > 2260, "only times the system clock cannot hold are refused");
        }
        const auto json = Json::deserialize<DateTime>(Json::serialize(d));
        require(json == d, "the JSON form reads back as the same time");
    }
    // Arithmetic with a duration taken from the input, as stored offsets are added to stored times.
    if (parsed && size >= 8) {
        std::int64_t seconds = 0;
        // The first eight bytes of the date text double as the number; memcpy avoids a misaligned
        // read.
        std::memcpy(&seconds, data, sizeof seconds);
        // Keeps the product below within 64 bits: 400,000,000,000 s times 10,000,000 ticks is
        // 4e18, under the limit of about 9.2e18. The sign survives, so times also move backwards.
        seconds %= 400'000'000'000LL;
        try {
            const DateTime later = *parsed + std::chrono::seconds(seconds);
            // The difference counts ticks of 100 ns, so 3 s must give 30,000,000.
            require((later - *parsed).count() == seconds * 10'000'000LL, "adding then subtracting");
        } catch (const std::out_of_range&) {
        }
    }
    // Runs on every input, parsed or not; a JsonError is a proper refusal.
    try {
        (void)Json::deserialize<DateTime>(text);
    } catch (const JsonError&) {
    }
    return 0;
}
