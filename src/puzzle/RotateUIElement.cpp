/*
 * Turns its element about the local z axis every frame, using unscaled time so that time scaling
 * does not affect it.
 */
#include "puzzle/RotateUIElement.hpp"

#include "platform/Engine.hpp"

namespace pirrowick {

void RotateUIElement::start() { rectTransform = transform(); }

void RotateUIElement::update() {
    const engine::Quaternion turn =
        engine::Quaternion::euler(0.0f, 0.0f, rotationSpeed * engine().time().unscaledDeltaTime());
    transform().setLocalRotation(transform().localRotation() * turn);
}

} // namespace pirrowick
