/*
 * Builds, combines and reads rotations, taking and returning angles in degrees while computing in
 * radians. `euler` and `eulerAngles` share one order of axes and must change together. Products
 * are not normalized here, so functions that need unit length do it themselves or expect it of
 * their input.
 */
#include "platform/Quaternion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pirrowick::engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrap360(float degrees) {
    // `fmod` keeps the sign: -390 becomes -30, and the next step makes it 330.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // Round-off right below a full turn reads as zero, as a full turn does.
    if (d >= 360.0f - 1e-4f) {
        d = 0.0f;
    }
    return d;
}

} // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // A quaternion holds the sine and cosine of half the angle; a 90 degree turn stores those of
    // 45.
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(Vector3 degrees) {
    const Quaternion qx = angleAxis(degrees.x, Vector3::right());
    const Quaternion qy = angleAxis(degrees.y, Vector3::up());
    const Quaternion qz = angleAxis(degrees.z, Vector3::forward());
    // The rightmost factor acts first: a vector is turned about z, then x, then y.
    return (qy * qx * qz).normalized();
}

Quaternion Quaternion::normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to divide by, so it falls back to no rotation.
    if (len < 1e-12f) {
        return identity();
    }
    return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Rotates without building a matrix. The short form holds only for a unit quaternion.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::cross(q, v) * 2.0f;
    return v + t * w + Vector3::cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Rotation matrix entries needed for the z-x-y decomposition.
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);

    // Rounding can push the sine just past 1, where `asin` would give NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey = 0.0f;
    float ez = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x near 90 or -90 degrees, the y and z turns share one axis and cannot be told
        // apart. All of it goes to y: (90, 30, 10) reads back as about (90, 20, 0), the same
        // rotation.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosTheta = dot(a, b);
    if (cosTheta < 0.0f) {
        // A quaternion and its negative are the same rotation; flipping one picks the shorter way
        // round.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations the sine below nears zero, so a normalized linear blend replaces
    // the division.
    if (cosTheta > 0.9995f) {
        const Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                           a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, keeping the result within 0 to 180; the cap
    // keeps `acos` in its domain.
    const float d = std::min(std::abs(dot(a.normalized(), b.normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

} // namespace pirrowick::engine
