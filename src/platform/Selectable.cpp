/*
 * Combines the control's own switch, its active state and the canvas groups' permission into one
 * answer.
 */
#include "platform/Selectable.hpp"

#include "platform/CanvasGroup.hpp"
#include "platform/GameObject.hpp"

namespace pirrowick::engine {

bool Selectable::isUsable() const {
    return m_interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

} // namespace pirrowick::engine
