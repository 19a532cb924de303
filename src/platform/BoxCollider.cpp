// The ray test runs in the collider's local space: the affine map from world to local keeps the ray
// parameter, so a local hit parameter is the world distance.
#include "platform/BoxCollider.hpp"

#include "platform/Transform.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pirrowick::engine {
namespace {

bool degenerate(Vector3 s) {
    return std::abs(s.x) < 1e-9f || std::abs(s.y) < 1e-9f || std::abs(s.z) < 1e-9f;
}

} // namespace

std::optional<float> BoxCollider::raycast(const Ray& worldRay) const {
    const Transform& t = transform();
    if (degenerate(t.lossyScale())) {
        return std::nullopt;
    }
    const Vector3 o = t.inverseTransformPoint(worldRay.origin);
    const Vector3 d = t.inverseTransformVector(worldRay.direction);
    const Vector3 lo = m_center - m_size * 0.5f;
    const Vector3 hi = m_center + m_size * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z};
    const float ds[3] = {d.x, d.y, d.z};
    const float los[3] = {lo.x, lo.y, lo.z};
    const float his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ds[i]) < 1e-12f) {
            if (os[i] < los[i] || os[i] > his[i]) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (los[i] - os[i]) / ds[i];
        float t2 = (his[i] - os[i]) / ds[i];
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) {
            return std::nullopt;
        }
    }
    if (tmin < 0.0f) {
        return std::nullopt; // behind the origin, or the origin is inside the box
    }
    return tmin;
}

Vector3 BoxCollider::worldCenter() const {
    return transform().transformPoint(m_center);
}

} // namespace pirrowick::engine
