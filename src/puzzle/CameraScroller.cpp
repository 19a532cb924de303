/*
 * Raises the level map camera while a finger drags down and starts a glide back once no finger is
 * down. start() records the rest height; update() measures both the drag limits and the return
 * against it, and isMovingBack keeps further frames from starting a second return tween.
 */
#include "puzzle/CameraScroller.hpp"

#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Tweens.hpp"

#include <algorithm>

namespace pirrowick {

namespace {

constexpr float kReturnSec = 0.5f;

} // namespace

void CameraScroller::start() {
    if (virtualCamera) {
        originalYPosition = virtualCamera->position().y;
    }
}

void CameraScroller::update() {
    if (!virtualCamera) {
        return;
    }
    const engine::Input& input = engine().input();
    if (input.touchCount() > 0) {
        const auto deltaY = static_cast<float>(input.firstTouchDelta().y);
        if (deltaY < 0.0f) {
            engine::Vector3 p = virtualCamera->position();
            // The minus turns a negative delta into a rise: speed 0.5, delta -100 and a 0.02 s
            // frame lift the camera by 1.
            p.y = std::clamp(p.y - deltaY * scrollSpeed * engine().time().deltaTime(), originalYPosition,
                             originalYPosition + maxDistance);
            virtualCamera->setPosition(p);
        }
        return;
    }
    if (transform().position().y != originalYPosition && !isMovingBack) {
        const engine::Vector3 camera = virtualCamera->position();
        isMovingBack = true;
        engine::Handle<CameraScroller> self(this);
        tweens()
            .move(transform(), engine::Vector3{camera.x, originalYPosition, camera.z}, kReturnSec)
            .onComplete([self] {
                if (self) {
                    self->isMovingBack = false;
                }
            });
    }
}

} // namespace pirrowick
