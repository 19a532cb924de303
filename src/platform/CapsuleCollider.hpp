#pragma once

#include "platform/Collider.hpp"

namespace pirrowick::engine {

enum class Axis { X, Y, Z };

/// A capsule in the object's local space: a cylinder of `radius` along `direction` whose total
/// `height` includes the two half-sphere caps (a height below two radii is a sphere).
class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return m_center; }
    void setCenter(Vector3 c) { m_center = c; }
    float radius() const { return m_radius; }
    void setRadius(float r) { m_radius = r; }
    float height() const { return m_height; }
    void setHeight(float h) { m_height = h; }
    Axis direction() const { return m_direction; }
    void setDirection(Axis a) { m_direction = a; }

    std::optional<float> raycast(const Ray& worldRay) const override;
    Vector3 worldCenter() const override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<CapsuleCollider>(*this); }

private:
    Vector3 m_center{};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Axis m_direction = Axis::Y;
};

} // namespace pirrowick::engine
