/*
 * Animates the element's scale in one endless task begun at start: up to a peak, back to zero, a
 * rest, and again. The peak comes from the scale read at the start of the task, before the first
 * write of zero replaces it.
 */
#include "puzzle/ShineEffect.hpp"

#include "platform/Engine.hpp"
#include "platform/TaskHandle.hpp"
#include "platform/TaskWaits.hpp"

#include <algorithm>

namespace pirrowick {

using engine::Vector3;

void ShineEffect::start() {
    rectTransform = transform();
    startTask(shine());
}

engine::Task ShineEffect::shine() {
    originalScale = transform().localScale();
    transform().setLocalScale(Vector3::zero());
    const Vector3 peak = originalScale * maxScale;
    while (true) {
        for (const bool grow : {true, false}) {
            const float duration = grow ? growDuration : shrinkDuration;
            float elapsed = 0.0f;
            while (elapsed < duration) {
                // Time is added before the scale is set, so a phase can overrun its duration. The
                // clamp hides that: 0.28 s plus a 0.05 s frame against 0.3 s still gives t = 1.
                elapsed += engine().time().unscaledDeltaTime();
                const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
                transform().setLocalScale(grow ? peak * t : peak * (1.0f - t));
                co_await engine::NextFrame{};
            }
        }
        transform().setLocalScale(Vector3::zero());
        co_await engine::WaitRealSeconds(delayBetweenLoops);
    }
}

} // namespace pirrowick
