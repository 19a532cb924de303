#pragma once

#include "platform/Collider.hpp"

namespace pirrowick::engine {

/// A box in the object's local space: `center` and full `size` (scaled and turned with the object).
class BoxCollider final : public Collider {
public:
    Vector3 center() const { return m_center; }
    void setCenter(Vector3 c) { m_center = c; }
    Vector3 size() const { return m_size; }
    void setSize(Vector3 s) { m_size = s; }

    std::optional<float> raycast(const Ray& worldRay) const override;
    Vector3 worldCenter() const override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<BoxCollider>(*this); }

private:
    Vector3 m_center{};
    Vector3 m_size = Vector3::one();
};

} // namespace pirrowick::engine
