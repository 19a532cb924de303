#include "platform/MeshRenderer.hpp"

namespace pirrowick::engine {

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!m_ownsInstance) {
        m_material = m_material ? std::make_shared<Material>(*m_material) : std::make_shared<Material>();
        m_ownsInstance = true;
    }
    return m_material;
}

std::unique_ptr<Component> MeshRenderer::clone() const {
    auto copy = std::make_unique<MeshRenderer>(*this);
    if (m_ownsInstance && m_material) {
        // A copied object gets its own copy of an own material.
        copy->m_material = std::make_shared<Material>(*m_material);
    }
    return copy;
}

} // namespace pirrowick::engine
