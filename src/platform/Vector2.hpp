/*
 * A small value type for 2D arithmetic, whose operators return new vectors except for the compound
 * assignments, which change the left side.
 */
#pragma once

#include <cmath>

namespace pirrowick::engine {

/// A 2D vector of floats: screen points in pixels, UI sizes and anchors.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Nothing guards against a zero divisor; floating-point rules then give infinities or NaN.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    /// Component-wise product.
    constexpr Vector2 scaled(Vector2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so results of different calculations may
    // differ by rounding.
    constexpr bool operator==(const Vector2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // `t` is not clamped: from (0, 0) to (10, 20), t = 0.5 gives (5, 10) and t = 2 gives (20, 40).
    static Vector2 lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

} // namespace pirrowick::engine
