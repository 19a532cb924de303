/*
 * Hops the player ring to a target point with a train of pieces behind it. `MoveRingToNextlevel`
 * waits, frees and shows the pieces, recolours the ring and starts its jump, while `followers`
 * sends the pieces after it one by one. Both use `jumpAndTurn`, so ring and pieces move by the
 * same rule.
 */
#include "puzzle/PlayerRingController.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/Engine.hpp"
#include "platform/Material.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/TaskWaits.hpp"
#include "platform/Tweens.hpp"

#include <cmath>

namespace pirrowick {

using engine::Handle;
using engine::Vector3;

namespace {

constexpr float kHopDelaySec = 0.2f;
constexpr float kHopSec = 1.0f;
constexpr float kFollowerStaggerSec = 0.1f;
constexpr float kHalfTurnDeg = 180.0f;

} // namespace

int PlayerRingController::hopsTo(Vector3 from, Vector3 to) const {
    // Guards the division below against a zero height.
    if (jumpHeight <= 0.0f) {
        return 1;
    }
    // One hop covers at most twice the jump height: distance 5 at height 1 gives 2.5, rounded up
    // to 3. A zero distance would give 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::ceil(Vector3::distance(from, to) / (2.0f * jumpHeight))));
}

engine::TweenHandle PlayerRingController::jumpAndTurn(engine::Transform& piece, Vector3 target) {
    // The turn is negative for a target to the right or straight ahead and positive to the left; a
    // `rotationAmount` of 2 makes it a full 360 degrees.
    const float turn = (target.x - piece.position().x >= 0.0f ? -kHalfTurnDeg : kHalfTurnDeg) * rotationAmount;
    engine::TweenHandle jump = tweens().jump(piece, target, jumpHeight, hopsTo(piece.position(), target), kHopSec);
    tweens().rotate(piece, Vector3{0.0f, 0.0f, turn}, kHopSec, engine::RotateMode::FullAngle);
    return jump;
}

engine::Task PlayerRingController::MoveRingToNextlevel(Vector3 target) {
    co_await engine::WaitSeconds(kHopDelaySec);
    for (const Handle<engine::GameObject>& piece : obj) {
        if (piece) {
            // Without a parent the pieces are no longer carried along by the ring's jump and can
            // hop on their own.
            piece->transform().setParent(nullptr, true);
            piece->setActive(true);
        }
    }
    if (_renderer) {
        engine::Random& random = engine().random();
        const float r = random.value();
        const float g = random.value();
        const float b = random.value();
        _renderer->material()->setColor(engine::Color(r, g, b, 1.0f));
    }
    jumpAndTurn(transform(), target);
    startTask(followers(target));
    // Covers the ring's jump only; the third piece starts about 0.3 s later and is still in the
    // air when this task ends.
    co_await engine::WaitSeconds(kHopSec);
}

engine::Task PlayerRingController::followers(Vector3 target) {
    for (const Handle<engine::GameObject>& piece : obj) {
        // Waits before the check, so an empty slot still leaves its 0.1 s gap in the train.
        co_await engine::WaitSeconds(kFollowerStaggerSec);
        if (!piece) {
            continue;
        }
        // The callback runs long after this loop step, so it gets its own handle; the piece is
        // hidden on landing and shown again by the next hop.
        const Handle<engine::GameObject> done = piece;
        jumpAndTurn(piece->transform(), target).onComplete([done] {
            if (done) {
                done->setActive(false);
            }
        });
    }
}

} // namespace pirrowick
