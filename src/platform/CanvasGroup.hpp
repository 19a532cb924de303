#pragma once

#include "platform/Component.hpp"

namespace pirrowick::engine {

class GameObject;

/// Fades and locks a UI subtree as a whole: `alpha` multiplies the opacity of everything below;
/// with `interactable` false no selectable below can be used.
class CanvasGroup final : public Component {
public:
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable) { m_interactable = interactable; }

    /// The product of the alphas of the enabled groups on the object and its ancestors.
    static float effectiveAlpha(const GameObject& object);
    /// False when an enabled group on the object or an ancestor is not interactable.
    static bool allowsInteraction(const GameObject& object);

    std::unique_ptr<Component> clone() const override { return std::make_unique<CanvasGroup>(*this); }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
};

} // namespace pirrowick::engine
