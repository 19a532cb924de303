/*
 * Converts between screen pixels and world space, in both directions, for perspective and
 * orthographic views. Each conversion passes through normalised coordinates, -1 to 1 across the
 * screen, and through the camera's local space, where z runs along the view axis. The two point
 * conversions undo each other only while screen size, projection settings and transform stay the
 * same.
 */
#include "platform/Camera.hpp"

#include "platform/Engine.hpp"
#include "platform/Transform.hpp"

#include <cmath>
#include <numbers>

namespace pirrowick::engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

} // namespace

Vector2 Camera::screenSize() const {
    return engine().screenSize();
}

Ray Camera::screenPointToRay(Vector2 screenPoint) const {
    const Vector2 size = screenSize();
    const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    // On an 800 by 600 screen, point (600, 300) gives nx = 0.5 and ny = 0. An axis of zero size
    // maps to the centre instead of dividing by zero.
    const float nx = size.x > 0.0f ? screenPoint.x / size.x * 2.0f - 1.0f : 0.0f;
    const float ny = size.y > 0.0f ? screenPoint.y / size.y * 2.0f - 1.0f : 0.0f;
    const Transform& t = transform();
    const Quaternion rot = t.rotation();
    if (m_projection == Projection::Orthographic) {
        // Orthographic rays are parallel: the screen point shifts the origin, not the direction.
        const Vector3 offset{nx * m_orthographicSize * aspect, ny * m_orthographicSize, 0.0f};
        return {t.position() + rot * offset, rot * Vector3::forward()};
    }
    const float tanHalf = std::tan(m_fieldOfViewDeg * kDegToRad * 0.5f);
    const Vector3 local{nx * tanHalf * aspect, ny * tanHalf, 1.0f};
    return {t.position(), (rot * local).normalized()};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    const Vector2 size = screenSize();
    const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    const Transform& t = transform();
    const Vector3 c = t.rotation().inverse() * (world - t.position());
    float nx = 0.0f;
    float ny = 0.0f;
    if (m_projection == Projection::Orthographic) {
        nx = c.x / (m_orthographicSize * aspect);
        ny = c.y / m_orthographicSize;
    } else {
        const float tanHalf = std::tan(m_fieldOfViewDeg * kDegToRad * 0.5f);
        // Keeps the division finite for points in the camera's plane. Points behind the camera
        // keep a negative z, which mirrors x and y, so callers must check the returned z.
        const float z = std::abs(c.z) > 1e-6f ? c.z : 1e-6f;
        nx = c.x / (z * tanHalf * aspect);
        ny = c.y / (z * tanHalf);
    }
    return {(nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y, c.z};
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
    const Vector2 size = screenSize();
    const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
    const float nx = size.x > 0.0f ? screen.x / size.x * 2.0f - 1.0f : 0.0f;
    const float ny = size.y > 0.0f ? screen.y / size.y * 2.0f - 1.0f : 0.0f;
    const Transform& t = transform();
    Vector3 local;
    if (m_projection == Projection::Orthographic) {
        local = {nx * m_orthographicSize * aspect, ny * m_orthographicSize, screen.z};
    } else {
        const float tanHalf = std::tan(m_fieldOfViewDeg * kDegToRad * 0.5f);
        // Multiplying by depth undoes the perspective division: with a 90 degree view, aspect 1
        // and nx = 0.5, a depth of 10 gives x = 5.
        local = {nx * tanHalf * aspect * screen.z, ny * tanHalf * screen.z, screen.z};
    }
    return t.position() + t.rotation() * local;
}

} // namespace pirrowick::engine
