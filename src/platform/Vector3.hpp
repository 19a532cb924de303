/*
 * A value type for 3D arithmetic, usable in constant expressions except where a square root is
 * needed. `distance` and `normalized` build on `length`, and the free operator at the end lets the
 * scalar stand on the left.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace pirrowick::engine {

/// A 3D vector of floats: world positions, directions, scales and Euler angles in degrees.
/// The world is left-handed as in the usual component engines: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact comparison of all three floats, with no tolerance for rounding.
    constexpr bool operator==(const Vector3&) const = default;

    /// Component-wise product (applying a scale).
    constexpr Vector3 scaled(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root, which suffices for comparing lengths if the limit is squared too:
    // (3, 4, 0) gives 25 where `length` gives 5.
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // Scales to length 1, so (0, 3, 4) becomes (0, 0.6, 0.8). A vector no longer than 1e-12 gives
    // zero instead of a division by nearly nothing, so callers cannot count on a unit result.
    Vector3 normalized() const {
        const float len = length();
        return len > 1e-12f ? *this / len : zero();
    }

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: right x up gives (0, 0, 1), which is forward,
    // while up x right gives (0, 0, -1).
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b) { return (a - b).length(); }
    /// Unclamped linear blend: `a` at t = 0, `b` at t = 1.
    static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

} // namespace pirrowick::engine
