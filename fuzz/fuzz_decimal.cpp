// Decimal: parsing number texts (JSON numbers, stored and received money values) and the
// arithmetic done on what was parsed. Input: one or two number texts separated by a line break.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/types/Decimal.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::engine::Decimal;
using pirrowick::fuzz::require;

namespace {

// Parses like `parse` but checks that `parse` and `tryParse` agree.
std::optional<Decimal> parseBoth(std::string_view text) {
    // Taken first, so that either outcome of parse below has something to be compared with.
    const std::optional<Decimal> tried = Decimal::tryParse(text);
    try {
        const Decimal parsed = Decimal::parse(text);
        require(tried.has_value() && tried->identical(parsed), "parse succeeds exactly when tryParse does");
        return parsed;
    } catch (const std::overflow_error&) {
    } catch (const std::invalid_argument&) {
    }
    // Reached only after one of the two caught exceptions, since a successful parse has already
    // returned.
    require(!tried.has_value(), "tryParse gives nothing when parse raises");
    return std::nullopt;
}

// The rules every Decimal must keep, however it was made: the callers pass parsed values,
// converted doubles and results of arithmetic.
void checkOne(const Decimal& d) {
    require(d.scale() >= 0 && d.scale() <= Decimal::kMaxScale, "scale within 0..28");
    const std::string text = d.toString();
    const std::optional<Decimal> back = Decimal::tryParse(text);
    require(back && back->identical(d), "toString parses back to the identical value");
    const std::optional<Decimal> json = Decimal::tryParse(d.toJsonNumber());
    // Compared with == and not identical: the JSON number has to keep the value only.
    require(json && *json == d, "the JSON number reads back as the same value");
    require(!(d.isZero() && d.isNegative()), "no negative zero");
    require((-(-d)).identical(d), "double negation");
    require((d - d).isZero(), "d - d is zero");
    require(d.truncate().scale() == 0, "truncate keeps no decimals");
    (void)d.toDouble();
    // A value too large for 64 bits may be refused, but only with overflow_error.
    try {
        (void)d.toInt64();
    } catch (const std::overflow_error&) {
    }
}

// Turns a refused operation into an empty result, so that refusals can be compared like values.
// Other exceptions pass through and fail the run.
template <class Op>
std::optional<Decimal> guarded(Op op) {
    try {
        return op();
    } catch (const std::overflow_error&) {
    } catch (const std::domain_error&) {
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Without a line break this is npos, and substr then takes the whole input as the first
    // number.
    const std::size_t cut = input.find('\n');
    const std::string_view first = input.substr(0, cut);
    const std::optional<Decimal> a = parseBoth(first);
    if (a) {
        checkOne(*a);
    }
    // Reads the same leading bytes as a raw double, so any bit pattern can occur, infinities and
    // NaN included; fromDouble may refuse with either exception.
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        try {
            checkOne(Decimal::fromDouble(value));
        } catch (const std::overflow_error&) {
        } catch (const std::invalid_argument&) {
        }
    }
    if (cut == std::string_view::npos || !a) {
        return 0;
    }
    // Everything after the first break belongs to the second text, so "1.5\n2\n3" tries to parse
    // "2\n3".
    const std::optional<Decimal> b = parseBoth(input.substr(cut + 1));
    if (!b) {
        return 0;
    }
    checkOne(*b);
    const auto sum = guarded([&] { return *a + *b; });
    const auto sum2 = guarded([&] { return *b + *a; });
    // Both orders must succeed or be refused together, and the sums must be identical, not merely
    // equal.
    require(sum.has_value() == sum2.has_value() && (!sum || sum->identical(*sum2)), "addition commutes");
    const auto product = guarded([&] { return *a * *b; });
    const auto product2 = guarded([&] { return *b * *a; });
    require(product.has_value() == product2.has_value() && (!product || product->identical(*product2)),
            "multiplication commutes");
    const auto difference = guarded([&] { return *a - *b; });
    const auto quotient = guarded([&] { return *a / *b; });
    // Results go through the same checks as parsed values, which catches an operation that leaves
    // a bad scale or a negative zero.
    for (const auto& r : {sum, product, difference, quotient}) {
        if (r) {
            checkOne(*r);
        }
    }
    const auto ab = *a <=> *b;
    const auto ba = *b <=> *a;
    require((ab < 0) == (ba > 0) && (ab == 0) == (ba == 0), "comparison is antisymmetric");
    // Skipped when the subtraction was refused. It ties two separate operations together: a tiny
    // difference lost to rounding would show here as zero for unequal values.
    if (difference) {
        require((difference->isZero()) == (ab == 0), "a - b is zero exactly when a == b");
    }
    return 0;
}
