#pragma once

#include "platform/Component.hpp"
#include "platform/Material.hpp"

#include <memory>

namespace pirrowick::engine {

/// The basic shapes the front end can draw; the object's transform gives size and pose
/// (each shape fills the unit cube around the object's origin, a torus lies in the x-z plane).
enum class MeshShape { Cube, Sphere, Cylinder, Capsule, Torus, Quad, Plane };

/// Draws a shape with a material in world space. Hidden while disabled or inactive.
///
/// `sharedMaterial` may be shared with other renderers; `material()` first gives this renderer its
/// own copy (so changing it affects this renderer only), as the usual engines do.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshShape shape, std::shared_ptr<Material> material = nullptr)
        : m_shape(shape), m_material(std::move(material)) {}

    MeshShape shape() const { return m_shape; }
    void setShape(MeshShape shape) { m_shape = shape; }

    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void setSharedMaterial(std::shared_ptr<Material> material) {
        m_material = std::move(material);
        m_ownsInstance = false;
    }
    /// This renderer's own material (copied from the shared one on first use; a blank one if none).
    const std::shared_ptr<Material>& material();
    /// Puts a material in as this renderer's own.
    void setMaterial(std::shared_ptr<Material> material) {
        m_material = std::move(material);
        m_ownsInstance = true;
    }

    bool isVisible() const { return isActiveAndEnabled() && m_material != nullptr; }

    std::unique_ptr<Component> clone() const override;

private:
    MeshShape m_shape = MeshShape::Cube;
    std::shared_ptr<Material> m_material;
    bool m_ownsInstance = false;
};

} // namespace pirrowick::engine
