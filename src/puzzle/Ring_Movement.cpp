/*
 * Flies a ring from its old pole to the slot already assigned in ChildPolePosition. MoveRings
 * raises it to the source's lift point if needed, then starts PerformJump, which glides across and
 * slides down. Each stage kills the ring's running tweens first, so two never drive the same
 * transform.
 */
#include "puzzle/Ring_Movement.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/CloneMap.hpp"
#include "platform/Engine.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/TaskWaits.hpp"
#include "platform/Time.hpp"
#include "platform/Tweens.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/Vibration.hpp"

#include <algorithm>

namespace pirrowick {

using engine::Handle;
using engine::RotateMode;
using engine::Task;
using engine::Vector3;

namespace {

constexpr float kRiseSec = 0.1f;
constexpr float kGlideSec = 0.2f;
constexpr float kSlideSec = 0.5f;
constexpr int kFlightVibrationMs = 15;

} // namespace

void Ring_Movement::awake() {
    if (child) {
        if (auto* renderer = child->gameObject().getComponent<engine::MeshRenderer>()) {
            // Taken before any hiding, because HideRings replaces the renderer's material and
            // RevealRings puts this one back.
            OriginalColour = renderer->sharedMaterial();
        }
    }
    if (QuestainMark) {
        QuestainMark->setActive(false);
    }
}

// A clone starts with handles copied from the original, so its own parts have to be looked up in
// the map.
void Ring_Movement::remapReferences(const engine::CloneMap& map) {
    map.remap(SparklingFx);
    map.remap(QuestainMark);
    map.remap(child);
}

Task Ring_Movement::MoveRings(Handle<PoleScript> poleToMove, Handle<PoleScript> startPole) {
    if (!poleToMove) {
        co_return;
    }
    // Without a start pole the lift point is the ring's own position, so the rise is skipped.
    const Vector3 lift = startPole ? startPole->StartingPos : transform().position();
    SecondPole = poleToMove;
    tweens().kill(transform());
    if (lift.y > transform().position().y) {
        tweens().move(transform(), lift, kRiseSec);
        tweens().rotate(transform(), Vector3{0.0f, 720.0f, 0.0f}, kRiseSec, RotateMode::FullAngle);
        co_await engine::WaitSeconds(kRiseSec);
    } else {
        co_await engine::WaitSeconds(0.0f);
    }
    // The target may have disappeared during the wait.
    if (poleToMove) {
        startTask(PerformJump(poleToMove));
    }
    Vibration::Vibrate(kFlightVibrationMs);
}

Task Ring_Movement::PerformJump(Handle<PoleScript> targetPoleScript) {
    if (!targetPoleScript || !ChildPolePosition) {
        co_return;
    }
    const Vector3 glideEnd = targetPoleScript->StartingPos;
    const Vector3 slot = ChildPolePosition->position();
    engine::Transform& t = transform();
    tweens().kill(t);
    Handle<Ring_Movement> self(this);
    tweens().move(t, glideEnd, kGlideSec).onComplete([self, glideEnd] {
        if (self) {
            self->transform().setPosition(glideEnd);
            self->transform().setRotation(engine::Quaternion::identity());
        }
    });
    if (SparklingFx) {
        SparklingFx->setActive(false);
    }
    co_await engine::WaitSeconds(kGlideSec);

    // Read after the glide, so the slide starts wherever the ring really is.
    const Vector3 from = t.position();
    tweens().kill(t);
    tweens().rotate(t, Vector3{0.0f, -720.0f, 0.0f}, kSlideSec, RotateMode::FullAngle);
    // The elapsed time is summed in doubles and compared with the engine's tolerance for equal
    // instants: 60 frames of 1/120 s make the 0.5 s, where a float sum falls short and adds a frame.
    double elapsed = 0.0;
    while (elapsed + engine::Time::kEpsilonSec < kSlideSec) {
        // Progress is linear: 0.25 s into the 0.5 s slide the ring is halfway down.
        const float progress = std::clamp(static_cast<float>(elapsed / kSlideSec), 0.0f, 1.0f);
        t.setPosition(from + (slot - from) * progress);
        elapsed += engine().time().deltaTimeExact();
        co_await engine::NextFrame{};
    }
    // The loop ends before progress reaches 1, so this puts the ring exactly on its slot, read
    // again in case it changed.
    if (ChildPolePosition) {
        t.setPosition(ChildPolePosition->position());
    }
    if (SparklingFx) {
        SparklingFx->setActive(true);
    }
}

} // namespace pirrowick
