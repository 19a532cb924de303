/*
 * Enables an authored animation three seconds after awake, from a coroutine that awake starts.
 */
#include "puzzle/BlastObjectAnimations.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/TaskWaits.hpp"

namespace pirrowick {

namespace {

constexpr float kAnimationDelaySec = 3.0f;

} // namespace

void BlastObjectAnimations::awake() { startTask(enableLater()); }

engine::Task BlastObjectAnimations::enableLater() {
    co_await engine::WaitSeconds(kAnimationDelaySec);
    // The pointer is tested after the wait, so without an animation nothing happens.
    if (authoredAnimation) {
        authoredAnimation->setEnabled(true);
    }
}

} // namespace pirrowick
