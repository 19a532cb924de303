#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace pirrowick::engine {

/// An exact base-10 number: a 96-bit unsigned magnitude, a sign and a scale of 0 to 28, so the value
/// is (-1)^sign × magnitude / 10^scale. Used for money, eCPM values and exchange rates.
///
/// The scale is part of the value's text: 1.10 keeps two decimals and prints as "1.10", although it
/// compares equal to 1.1. Results follow the back-end's decimal rules: sums and products keep the
/// larger and the summed scale; quotients take as many decimals as the exact result needs, up to 28
/// digits; a result that does not fit is rounded half to even, dropping decimals; a result whose
/// integer part does not fit raises `std::overflow_error`. Division by zero raises `std::domain_error`.
/// There is no negative zero.
class Decimal final {
public:
    static constexpr int kMaxScale = 28;

    /// Zero, scale 0.
    constexpr Decimal() = default;
    /// An integer of any width up to 64 bits, scale 0 (implicit: decimals mix with integers).
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Decimal(I value) { // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<I>) {
            const auto v = static_cast<std::int64_t>(value);
            m_negative = v < 0;
            m_magnitude = v < 0 ? static_cast<Magnitude>(-(v + 1)) + 1 : static_cast<Magnitude>(v);
        } else {
            m_magnitude = static_cast<Magnitude>(static_cast<std::uint64_t>(value));
        }
    }

    /// Parses a number text: optional sign, digits with an optional fraction, an optional exponent
    /// ("1.5", "-0.0005", "1E-05", "2.50e+3"). Digits beyond 28 decimals or 96 bits are rounded half to
    /// even. Throws `std::invalid_argument` for a text that is not a number, `std::overflow_error`
    /// when the integer part does not fit.
    static Decimal parse(std::string_view text);
    /// Like `parse`, but gives nothing instead of raising.
    static std::optional<Decimal> tryParse(std::string_view text);
    /// The nearest decimal with at most 15 significant digits, as the back-end converts a double.
    /// Throws `std::overflow_error` for values out of range and `std::invalid_argument` for NaN or
    /// infinities.
    static Decimal fromDouble(double value);
    /// The largest value, 79228162514264337593543950335.
    static Decimal maxValue();

    /// The value as text with exactly `scale()` decimals: "0.5", "-12.000", "1000000".
    std::string toString() const;
    /// The value as the back-end writes it in JSON: `toString()`, with ".0" appended when the scale is 0.
    std::string toJsonNumber() const;
    /// The nearest double.
    double toDouble() const;
    /// The integer part (truncated toward zero). Throws `std::overflow_error` when it does not fit.
    std::int64_t toInt64() const;

    int scale() const { return m_scale; }
    bool isZero() const { return m_magnitude == 0; }
    bool isNegative() const { return m_negative; }

    /// The integer part (truncated toward zero), scale 0.
    Decimal truncate() const;
    Decimal abs() const;
    Decimal operator-() const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    /// Compares values (1.10 == 1.1); use `identical` to compare scales too.
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }
    /// Same value and same scale.
    bool identical(const Decimal& other) const;

private:
    __extension__ using Magnitude = unsigned __int128;
    Decimal(Magnitude magnitude, int scale, bool negative);

    Magnitude m_magnitude = 0;
    std::uint8_t m_scale = 0;
    bool m_negative = false;

    friend struct DecimalArithmetic;
};

} // namespace pirrowick::engine
