// The ray test runs in the collider's local space: the affine map from world to local keeps the ray
// parameter, so a local hit parameter is the world distance.
#include "platform/CapsuleCollider.hpp"

#include "platform/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace pirrowick::engine {
namespace {

bool degenerate(Vector3 s) {
    return std::abs(s.x) < 1e-9f || std::abs(s.y) < 1e-9f || std::abs(s.z) < 1e-9f;
}

/// Entry distance of a ray with unit direction `u` into a sphere, if the origin is outside it.
std::optional<float> sphereEntry(Vector3 o, Vector3 u, Vector3 c, float r) {
    const Vector3 oc = o - c;
    const float b = Vector3::dot(oc, u);
    const float cc = Vector3::dot(oc, oc) - r * r;
    const float h = b * b - cc;
    if (h < 0.0f) {
        return std::nullopt;
    }
    const float t = -b - std::sqrt(h);
    return t >= 0.0f ? std::optional<float>(t) : std::nullopt;
}

} // namespace

std::optional<float> CapsuleCollider::raycast(const Ray& worldRay) const {
    const Transform& t = transform();
    if (degenerate(t.lossyScale())) {
        return std::nullopt;
    }
    const Vector3 o = t.inverseTransformPoint(worldRay.origin);
    const Vector3 d = t.inverseTransformVector(worldRay.direction);
    const float dlen = d.length();
    if (dlen < 1e-12f) {
        return std::nullopt;
    }
    const Vector3 u = d / dlen;
    const Vector3 axis = m_direction == Axis::X   ? Vector3::right()
                         : m_direction == Axis::Y ? Vector3::up()
                                                  : Vector3::forward();
    const float half = std::max(0.0f, m_height * 0.5f - m_radius);
    const Vector3 a = m_center - axis * half;
    const Vector3 b = m_center + axis * half;

    // The capsule is the union of its cylinder body and its two end spheres: the nearest entry wins.
    std::optional<float> best;
    auto consider = [&best](std::optional<float> v) {
        if (v && (!best || *v < *best)) {
            best = v;
        }
    };
    consider(sphereEntry(o, u, a, m_radius));
    consider(sphereEntry(o, u, b, m_radius));
    const Vector3 ba = b - a;
    const float baba = Vector3::dot(ba, ba);
    if (baba > 1e-12f) {
        const Vector3 oa = o - a;
        const float bard = Vector3::dot(ba, u);
        const float baoa = Vector3::dot(ba, oa);
        const float rdoa = Vector3::dot(u, oa);
        const float oaoa = Vector3::dot(oa, oa);
        const float qa = baba - bard * bard;
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * oaoa - baoa * baoa - m_radius * m_radius * baba;
        const float h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0.0f) {
            const float tt = (-qb - std::sqrt(h)) / qa;
            const float y = baoa + tt * bard;
            if (tt >= 0.0f && y > 0.0f && y < baba) {
                consider(tt);
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return *best / dlen;
}

Vector3 CapsuleCollider::worldCenter() const {
    return transform().transformPoint(m_center);
}

} // namespace pirrowick::engine
