/*
 * Lays an element over a chosen parent at start, or does nothing when none is set. Re-parenting
 * comes first, so the position, rotation and stretch apply under the new parent.
 */
#include "puzzle/fillParent.hpp"

#include "platform/GameObject.hpp"
#include "platform/RectTransform.hpp"

namespace pirrowick {

void fillParent::start() {
    if (!parentToSet) {
        return;
    }
    engine::Transform& parent = parentToSet->transform();
    transform().setParent(&parent, false);
    transform().setPosition(parent.position());
    transform().setRotation(parent.rotation());
    if (auto* rect = gameObject().getComponent<engine::RectTransform>()) {
        rect->stretchOverParent();
    }
}

} // namespace pirrowick
