/*
 * Does decimal arithmetic on a sign, a magnitude of at most 96 bits and a scale of 0 to 28, the
 * value being magnitude / 10^scale. Operands are first brought into 256-bit integers, where sums
 * and products are exact, and `DecimalArithmetic::fit` then drops digits until the result can be
 * stored again, rounding half to even. Division makes its own digits one at a time, and parsing
 * collects a digit string that goes through `fromDigits`. Results beyond the range throw, and zero
 * never carries a sign, which comparison relies on.
 */
#include "platform/types/Decimal.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace pirrowick::engine {
namespace {

__extension__ using U128 = unsigned __int128;

constexpr U128 kMax96 = (static_cast<U128>(1) << 96) - 1;

// 256-bit unsigned integer, enough for a 96-bit magnitude times 10^56 or two magnitudes multiplied.
struct U256 {
    U128 hi = 0;
    U128 lo = 0;
};

bool isZero(const U256& v) { return v.hi == 0 && v.lo == 0; }
bool fits96(const U256& v) { return v.hi == 0 && v.lo <= kMax96; }

int compare(const U256& a, const U256& b) {
    if (a.hi != b.hi) {
        return a.hi < b.hi ? -1 : 1;
    }
    if (a.lo != b.lo) {
        return a.lo < b.lo ? -1 : 1;
    }
    return 0;
}

U256 add(const U256& a, const U256& b) {
    U256 r;
    r.lo = a.lo + b.lo;
    // An unsigned sum that wrapped is smaller than either operand, which is how the carry shows.
    r.hi = a.hi + b.hi + (r.lo < a.lo ? 1 : 0);
    return r;
}

// a - b, a >= b.
U256 sub(const U256& a, const U256& b) {
    U256 r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

U256 mul128(U128 a, U128 b) {
    const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    const U128 p00 = static_cast<U128>(a0) * b0;
    const U128 p01 = static_cast<U128>(a0) * b1;
    const U128 p10 = static_cast<U128>(a1) * b0;
    const U128 p11 = static_cast<U128>(a1) * b1;
    // Schoolbook multiplication on 64-bit halves. The two middle products weigh 2^64, so the upper
    // half of each belongs to `hi` and the lower half to the top of `lo`.
    U256 r{p11, p00};
    r = add(r, U256{p01 >> 64, p01 << 64});
    r = add(r, U256{p10 >> 64, p10 << 64});
    return r;
}

U256 mulSmall(const U256& a, std::uint64_t m) {
    const U256 lo = mul128(a.lo, m);
    const U256 hi = mul128(a.hi, m); // only its low half matters; callers stay below 2^256
    return add(lo, U256{hi.lo, 0});
}

// Divides `a` in place and returns the remainder. `rem` stays below `d`, so each step's quotient
// fits a 64-bit limb.
std::uint64_t divSmall(U256& a, std::uint64_t d) {
    // Long division in 64-bit limbs, most significant first.
    std::uint64_t limbs[4] = {static_cast<std::uint64_t>(a.hi >> 64), static_cast<std::uint64_t>(a.hi),
                              static_cast<std::uint64_t>(a.lo >> 64), static_cast<std::uint64_t>(a.lo)};
    U128 rem = 0;
    for (std::uint64_t& limb : limbs) {
        const U128 cur = (rem << 64) | limb;
        limb = static_cast<std::uint64_t>(cur / d);
        rem = cur % d;
    }
    a.hi = (static_cast<U128>(limbs[0]) << 64) | limbs[1];
    a.lo = (static_cast<U128>(limbs[2]) << 64) | limbs[3];
    return static_cast<std::uint64_t>(rem);
}

// a / b and a % b for b != 0 (shift and subtract; speed is not a concern here).
void divMod(const U256& a, const U256& b, U256& quotient, U256& remainder) {
    // The outputs are cleared before `a` and `b` are read, so they must not be the same objects as
    // the inputs.
    quotient = U256{};
    remainder = U256{};
    for (int bit = 255; bit >= 0; --bit) {
        // The remainder is below `b` before each shift, so one subtraction at most brings it back
        // below `b`. Divisors here are 96-bit magnitudes, so the shift cannot lose a top bit.
        remainder.hi = (remainder.hi << 1) | (remainder.lo >> 127);
        remainder.lo <<= 1;
        const bool set = bit >= 128 ? ((a.hi >> (bit - 128)) & 1) != 0 : ((a.lo >> bit) & 1) != 0;
        remainder.lo |= set ? 1 : 0;
        if (compare(remainder, b) >= 0) {
            remainder = sub(remainder, b);
            if (bit >= 128) {
                quotient.hi |= static_cast<U128>(1) << (bit - 128);
            } else {
                quotient.lo |= static_cast<U128>(1) << bit;
            }
        }
    }
}

} // namespace

// Rounding and construction helpers with access to the private representation.
struct DecimalArithmetic {
    // Half to even: whether `kept` goes up by one, given the first dropped digit and whether any
    // nonzero digit was dropped after it.
    static bool roundsUp(std::uint64_t firstDropped, bool sticky, const U256& kept) {
        // A tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, but 2.5 with sticky
        // digits after it becomes 3.
        return firstDropped > 5 || (firstDropped == 5 && (sticky || (kept.lo & 1) != 0));
    }

    // Reduces `value` / 10^scale until it fits 96 bits and 28 decimals, rounding half to even.
    // `sticky` tells that nonzero digits were already dropped below `value`.
    static Decimal fit(U256 value, int scale, bool negative, bool sticky = false) {
        int dropped = 0;
        std::uint64_t lastDigit = 0;
        while (scale > Decimal::kMaxScale || !fits96(value)) {
            // No decimals are left to give up: dropping more digits would cut into the integer
            // part, so the value is out of range.
            if (scale == 0) {
                throw std::overflow_error("decimal value out of range");
            }
            // The digit dropped in the previous turn is no longer the first one dropped, so it
            // only counts as sticky. 1251 at scale 30 drops 1, then 5, and 12 becomes 13, since
            // the 1 breaks the tie.
            if (dropped > 0 && lastDigit != 0) {
                sticky = true;
            }
            lastDigit = divSmall(value, 10);
            --scale;
            ++dropped;
        }
        if (dropped > 0 && roundsUp(lastDigit, sticky, value)) {
            const U256 up = add(value, U256{0, 1});
            if (fits96(up)) {
                value = up;
            } else {
                // `value` is the largest magnitude itself: one more decimal goes, and the digits
                // dropped so far only count as sticky for the rounding of the new last digit.
                if (scale == 0) {
                    throw std::overflow_error("decimal value out of range");
                }
                // The largest magnitude ends in 5 and something was dropped below it, so it
                // becomes 7922816251426433759354395034 with one decimal fewer.
                sticky = sticky || lastDigit != 0;
                lastDigit = divSmall(value, 10);
                --scale;
                if (roundsUp(lastDigit, sticky, value)) {
                    value = add(value, U256{0, 1});
                }
            }
        }
        return Decimal(value.lo, scale, negative && value.lo != 0);
    }

    static U256 magnitude(const Decimal& d) { return U256{0, d.m_magnitude}; }
    // `scale` must not be below the operand's own scale, as `mulSmallPow` can only multiply. 96
    // bits times 10^28 needs about 190 bits, so it stays well within 256.
    static U256 scaledTo(const Decimal& d, int scale) { return mulSmallPow(magnitude(d), scale - d.m_scale); }
    static U256 mulSmallPow(U256 v, int n) {
        for (int i = 0; i < n; ++i) {
            v = mulSmall(v, 10);
        }
        return v;
    }

    static Decimal addSigned(const Decimal& a, const Decimal& b, bool negateB) {
        const bool bNegative = negateB ? !b.m_negative : b.m_negative;
        // The larger scale is taken so that neither operand loses digits: 1.5 + 0.25 becomes 150 +
        // 25 at scale 2, giving 1.75.
        const int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
        const U256 x = scaledTo(a, scale);
        const U256 y = scaledTo(b, scale);
        if (a.m_negative == bNegative) {
            return fit(add(x, y), scale, a.m_negative);
        }
        // With unlike signs the smaller magnitude is taken from the larger, as `sub` cannot go
        // below zero, and the sign of the larger wins. Equal magnitudes give a zero whose sign
        // `fit` clears.
        if (compare(x, y) >= 0) {
            return fit(sub(x, y), scale, a.m_negative);
        }
        return fit(sub(y, x), scale, bNegative);
    }

    static Decimal multiply(const Decimal& a, const Decimal& b) {
        return fit(mul128(a.m_magnitude, b.m_magnitude), a.m_scale + b.m_scale, a.m_negative != b.m_negative);
    }

    static Decimal divide(const Decimal& a, const Decimal& b) {
        if (b.m_magnitude == 0) {
            throw std::domain_error("decimal division by zero");
        }
        const bool negative = a.m_negative != b.m_negative;
        // quotient = a.m / b.m × 10^(b.s - a.s); start at the smallest scale that is not negative.
        int scale = a.m_scale - b.m_scale;
        U256 numerator = magnitude(a);
        // A negative scale cannot be stored, so the numerator is multiplied up instead: 6 / 0.25
        // is 6 over 25 at scale -2, which becomes 600 / 25 = 24.
        if (scale < 0) {
            numerator = mulSmallPow(numerator, -scale);
            scale = 0;
        }
        const U256 divisor = magnitude(b);
        U256 q, r;
        divMod(numerator, divisor, q, r);
        if (!fits96(q)) {
            return fit(q, scale, negative, !isZero(r));
        }
        // Long division, one decimal a turn, until it comes out even, the scale is used up or the
        // next digit would not fit. 1 / 8 leaves remainders 1, 2, 4, 0 and yields 0.125.
        while (!isZero(r) && scale < Decimal::kMaxScale) {
            const U256 r10 = mulSmall(r, 10);
            U256 digit, nextR;
            divMod(r10, divisor, digit, nextR);
            const U256 nextQ = add(mulSmall(q, 10), digit);
            if (!fits96(nextQ)) {
                break;
            }
            q = nextQ;
            r = nextR;
            ++scale;
        }
        if (!isZero(r)) {
            // Doubling the remainder compares it with half the divisor without a division: 2 / 3
            // ends with remainder 2, 4 exceeds 3, and the last 6 becomes 7.
            const U256 twice = add(r, r);
            const int c = compare(twice, divisor);
            if (c > 0 || (c == 0 && (q.lo & 1) != 0)) {
                q = add(q, U256{0, 1});
                if (!fits96(q)) {
                    return fit(q, scale, negative);
                }
            }
        }
        return Decimal(q.lo, scale, negative && q.lo != 0);
    }

    // Digits (no leading zeros, may be empty for zero) times 10^-scale, rounded to fit.
    static Decimal fromDigits(const std::string& digits, long long scale, bool negative) {
        if (digits.empty()) {
            // Zero keeps the decimals it was written with, within the limits: "0.00" has scale 2.
            const long long s = scale < 0 ? 0 : (scale > Decimal::kMaxScale ? Decimal::kMaxScale : scale);
            return Decimal(static_cast<U128>(0), static_cast<int>(s), false);
        }
        const long long length = static_cast<long long>(digits.size());
        if (scale < 0) {
            // Thirty digits or more are beyond the largest value, and the check also keeps a huge
            // exponent from driving the multiplication loop.
            if (length - scale > 29) {
                throw std::overflow_error("decimal value out of range");
            }
            U256 v{};
            for (char c : digits) {
                v = add(mulSmall(v, 10), U256{0, static_cast<U128>(c - '0')});
            }
            return fit(mulSmallPow(v, static_cast<int>(-scale)), 0, negative);
        }
        // Keep at most 30 digits here; the rest only decides rounding.
        long long keep = length;
        long long s = scale;
        if (s > Decimal::kMaxScale) {
            keep -= s - Decimal::kMaxScale;
            s = Decimal::kMaxScale;
        }
        if (keep > 30) {
            s -= keep - 30;
            keep = 30;
        }
        if (s < 0) {
            throw std::overflow_error("decimal value out of range");
        }
        // With `keep` at 0 the first digit is the one just below the last place, so 51e-30 gives
        // one unit and 5e-29, an exact tie, gives the even zero. With `keep` negative even the
        // first digit lies further down, always under half.
        if (keep <= 0) {
            // Everything is below the last kept decimal: rounds to zero or to one unit.
            const bool aboveHalf = keep == 0 && (digits[0] > '5' || (digits[0] == '5' &&
                                                 digits.find_first_not_of('0', 1) != std::string::npos));
            return Decimal(static_cast<U128>(aboveHalf ? 1 : 0), static_cast<int>(s), negative && aboveHalf);
        }
        U256 v{};
        for (long long i = 0; i < keep; ++i) {
            v = add(mulSmall(v, 10), U256{0, static_cast<U128>(digits[static_cast<size_t>(i)] - '0')});
        }
        bool roundUp = false;
        if (keep < length) {
            const char first = digits[static_cast<size_t>(keep)];
            const bool rest = digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
            roundUp = first > '5' || (first == '5' && (rest || (v.lo & 1) != 0));
        }
        if (roundUp) {
            v = add(v, U256{0, 1});
        }
        return fit(v, static_cast<int>(s), negative, keep < length);
    }
};

// Clears the minus sign of a zero magnitude, so operations that build their result here cannot
// produce a negative zero.
Decimal::Decimal(Magnitude magnitude, int scale, bool negative)
    : m_magnitude(magnitude), m_scale(static_cast<std::uint8_t>(scale)), m_negative(negative && magnitude != 0) {}


namespace {

enum class ParseStatus { Ok, Syntax, Overflow };

ParseStatus parseDecimal(std::string_view text, Decimal& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    long long fractionDigits = 0;
    bool anyDigit = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        anyDigit = true;
        // Leading zeros are skipped, since `fromDigits` counts digits by length. In a fraction
        // they still count as decimals: 0.05 gives "5" with two fraction digits.
        if (!(digits.empty() && text[i] == '0')) {
            digits.push_back(text[i]);
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            anyDigit = true;
            if (!(digits.empty() && text[i] == '0')) {
                digits.push_back(text[i]);
            }
            ++fractionDigits;
            ++i;
        }
    }
    if (!anyDigit) {
        return ParseStatus::Syntax;
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            expNegative = text[i] == '-';
            ++i;
        }
        bool expDigit = false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            expDigit = true;
            // The exponent stops growing at six digits, so no input can overflow it; the remaining
            // digits are still consumed.
            if (exponent < 100000) {
                exponent = exponent * 10 + (text[i] - '0');
            }
            ++i;
        }
        if (!expDigit) {
            return ParseStatus::Syntax;
        }
        if (expNegative) {
            exponent = -exponent;
        }
    }
    if (i != text.size()) {
        return ParseStatus::Syntax;
    }
    try {
        // 1.5e3 arrives as "15" with scale 1 - 3 = -2, that is 1500.
        out = DecimalArithmetic::fromDigits(digits, fractionDigits - exponent, negative);
        return ParseStatus::Ok;
    } catch (const std::overflow_error&) {
        return ParseStatus::Overflow;
    }
}

} // namespace

std::optional<Decimal> Decimal::tryParse(std::string_view text) {
    Decimal d;
    if (parseDecimal(text, d) == ParseStatus::Ok) {
        return d;
    }
    return std::nullopt;
}

Decimal Decimal::parse(std::string_view text) {
    Decimal d;
    switch (parseDecimal(text, d)) {
    case ParseStatus::Ok:
        return d;
    case ParseStatus::Overflow:
        throw std::overflow_error("decimal value out of range: " + std::string(text.substr(0, 64)));
    case ParseStatus::Syntax:
        break;
    }
    throw std::invalid_argument("not a decimal number: \"" + std::string(text.substr(0, 64)) + "\"");
}

Decimal Decimal::fromDouble(double value) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument("decimal from a non-finite double");
    }
    char buffer[64];
    // Fifteen significant digits hide the binary tail of the double: 0.1 gives
    // 1.00000000000000e-01 and, once the zeros are dropped, 0.1 at scale 1. A double too large for
    // the type makes `parse` throw `std::overflow_error`.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    Decimal d = parse(buffer);
    // Drop the trailing zeros that the fixed precision added, keeping the integer digits.
    while (d.m_scale > 0 && d.m_magnitude % 10 == 0) {
        d.m_magnitude /= 10;
        --d.m_scale;
    }
    return d;
}

Decimal Decimal::maxValue() { return Decimal(kMax96, 0, false); }

std::string Decimal::toString() const {
    std::string digits;
    Magnitude v = m_magnitude;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    if (m_scale > 0) {
        // Pads so that at least one digit stands before the point: magnitude 5 at scale 3 becomes
        // "0005" and then "0.005".
        if (digits.size() <= m_scale) {
            digits.insert(0, m_scale - digits.size() + 1, '0');
        }
        digits.insert(digits.size() - m_scale, 1, '.');
    }
    if (m_negative) {
        digits.insert(digits.begin(), '-');
    }
    return digits;
}

std::string Decimal::toJsonNumber() const {
    std::string s = toString();
    if (m_scale == 0) {
        s += ".0";
    }
    return s;
}

double Decimal::toDouble() const { return std::strtod(toString().c_str(), nullptr); }

std::int64_t Decimal::toInt64() const {
    Magnitude v = m_magnitude;
    for (int i = 0; i < m_scale; ++i) {
        v /= 10;
    }
    // The negative side reaches one further, to -2^63, which is returned as a constant below
    // because its magnitude does not fit a positive 64-bit integer.
    const Magnitude limit = m_negative ? static_cast<Magnitude>(INT64_MAX) + 1 : static_cast<Magnitude>(INT64_MAX);
    if (v > limit) {
        throw std::overflow_error("decimal value does not fit a 64-bit integer");
    }
    if (m_negative) {
        return v == static_cast<Magnitude>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<std::int64_t>(v);
    }
    return static_cast<std::int64_t>(v);
}

Decimal Decimal::truncate() const {
    Magnitude v = m_magnitude;
    for (int i = 0; i < m_scale; ++i) {
        v /= 10;
    }
    return Decimal(v, 0, m_negative);
}

Decimal Decimal::abs() const { return Decimal(m_magnitude, m_scale, false); }

Decimal Decimal::operator-() const { return Decimal(m_magnitude, m_scale, !m_negative); }

Decimal operator+(const Decimal& a, const Decimal& b) { return DecimalArithmetic::addSigned(a, b, false); }
Decimal operator-(const Decimal& a, const Decimal& b) { return DecimalArithmetic::addSigned(a, b, true); }
Decimal operator*(const Decimal& a, const Decimal& b) { return DecimalArithmetic::multiply(a, b); }
Decimal operator/(const Decimal& a, const Decimal& b) { return DecimalArithmetic::divide(a, b); }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    // Different signs settle the order at once, which is right only because zero never has a minus
    // sign.
    if (a.m_negative != b.m_negative) {
        return a.m_negative ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    const int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
    // Comparing at a common scale makes 1.0 and 1.00 equal; for two negatives the larger magnitude
    // is the smaller value.
    const int c = compare(DecimalArithmetic::scaledTo(a, scale), DecimalArithmetic::scaledTo(b, scale));
    const int signedC = a.m_negative ? -c : c;
    return signedC < 0 ? std::strong_ordering::less
                       : (signedC > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

// Unlike the comparison, this tells 1.0 from 1.00.
bool Decimal::identical(const Decimal& other) const {
    return m_magnitude == other.m_magnitude && m_scale == other.m_scale && m_negative == other.m_negative;
}

} // namespace pirrowick::engine
