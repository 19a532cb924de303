#pragma once

#include "platform/Vector3.hpp"

namespace pirrowick::engine {

/// A unit quaternion: a rotation.
///
/// Euler angles are in degrees and follow the usual engine convention: a rotation by (x, y, z)
/// turns about z first, then about x, then about y. `eulerAngles` gives each angle in 0..360.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float xDeg, float yDeg, float zDeg) { return euler({xDeg, yDeg, zDeg}); }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    /// Spherical blend along the shortest way; t is clamped to 0..1.
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    /// The angle in degrees between two rotations (0..180).
    static float angle(Quaternion a, Quaternion b);
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    Vector3 eulerAngles() const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

} // namespace pirrowick::engine
