/*
 * Turns the object about its own z axis, scaled by frame time: at 200 degrees per second, a 0.02 s
 * frame adds 4 degrees.
 */
#include "puzzle/Loading.hpp"

#include "platform/Engine.hpp"

namespace pirrowick {

void Loading::update() {
    const engine::Quaternion turn =
        engine::Quaternion::euler(0.0f, 0.0f, rotateSpeed * engine().time().deltaTime());
    transform().setLocalRotation(transform().localRotation() * turn);
}

} // namespace pirrowick
