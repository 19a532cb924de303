/*
 * Runs a single tween through delay, start and motion. `step` spends the delay, calls `begin` once
 * to read the start value, then turns elapsed time into a 0 to 1 fraction that `apply` eases and
 * writes to the target. Time left after the end goes back to the caller through `deltaSec`. The
 * target is used without a check here, so `targetGone` has to be asked before each step.
 */
#include "platform/Tween.hpp"

#include "platform/Random.hpp"
#include "platform/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace pirrowick::engine {
namespace {

// Bits 1, 2 and 4 select x, y and z. Mask 2 takes only y from the tween and leaves x and z as they
// are.
Vector3 maskVector(Vector3 value, Vector3 current, std::uint8_t mask) {
    return {(mask & 1u) ? value.x : current.x, (mask & 2u) ? value.y : current.y,
            (mask & 4u) ? value.z : current.z};
}

/// A direction turned by up to `maxDegrees` about a random axis.
Vector3 wobble(Vector3 dir, float maxDegrees, Random& random) {
    // The cross product gives an axis at right angles to `dir`, so the full angle shows up as a
    // change of direction. If the random vector is nearly parallel to `dir` no usable axis remains
    // and the direction is kept.
    const Vector3 axis = Vector3::cross(dir, random.onUnitSphere()).normalized();
    if (axis.sqrLength() < 1e-6f) {
        return dir;
    }
    return Quaternion::angleAxis(random.range(-maxDegrees, maxDegrees), axis) * dir;
}

} // namespace

bool Tween::targetGone() const {
    if (guard && !guard->alive) {
        return true;
    }
    // The flag is needed because a `weak_ptr` that was never set also reports itself as expired. A
    // tween with neither guard is never considered gone.
    return hasWeakGuard && weakGuard.expired();
}

// Runs after the delay, not at creation, so the motion starts from wherever the target has got to
// by then.
void Tween::begin(Random& random) {
    m_begun = true;
    switch (m_kind) {
    case Kind::Move:
    case Kind::Jump:
        m_startVector = transform->position();
        break;
    case Kind::LocalMove:
        m_startVector = transform->localPosition();
        break;
    case Kind::Rotate:
        m_startRotation = transform->rotation();
        m_startVector = transform->eulerAngles();
        break;
    case Kind::LocalRotate:
        m_startRotation = transform->localRotation();
        m_startVector = transform->localEulerAngles();
        break;
    case Kind::Scale:
        m_startVector = transform->localScale();
        break;
    case Kind::Shake: {
        m_startVector = shakeTarget == ShakeTarget::Position   ? transform->localPosition()
                        : shakeTarget == ShakeTarget::Rotation ? transform->localEulerAngles()
                                                               : transform->localScale();
        // Offsets to pass through, each turned from the opposite of the last by the randomness,
        // fading out towards the end; the last point is the start value itself.
        const int points = std::max(2, static_cast<int>(static_cast<float>(vibrato) * m_duration));
        // Vibrato 10 over 0.5 s gives 5 points: four offsets and the closing zero. Short shakes
        // still get two, so there is at least one real offset.
        m_shakePoints.clear();
        Vector3 dir = random.onUnitSphere();
        for (int i = 0; i < points - 1; ++i) {
            if (i > 0) {
                dir = wobble(-dir, randomness, random);
            }
            // With 5 points the factors are 1, 0.75, 0.5 and 0.25.
            const float decay =
                fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(points - 1) : 1.0f;
            // The strength is applied per axis, so a zero component keeps the shake off that axis.
            m_shakePoints.push_back(dir.scaled(shakeStrength) * decay);
        }
        m_shakePoints.push_back(Vector3::zero());
        break;
    }
    case Kind::Color:
        m_startColor = getColor ? getColor() : Color{};
        break;
    case Kind::Value:
        break;
    }
}

void Tween::apply(float linear) {
    const float t = evaluateEase(ease, linear);
    switch (m_kind) {
    case Kind::Move: {
        // At the end the target value is written as it is, so neither the ease curve nor rounding
        // decides where the motion stops.
        const Vector3 p = linear >= 1.0f ? endVector : Vector3::lerp(m_startVector, endVector, t);
        // The current position is read again on each call, so axes outside the mask follow
        // whatever else moves them.
        transform->setPosition(maskVector(p, transform->position(), axisMask));
        break;
    }
    case Kind::LocalMove: {
        const Vector3 p = linear >= 1.0f ? endVector : Vector3::lerp(m_startVector, endVector, t);
        transform->setLocalPosition(maskVector(p, transform->localPosition(), axisMask));
        break;
    }
    case Kind::Rotate:
    case Kind::LocalRotate: {
        Quaternion q;
        if (rotateMode == RotateMode::FullAngle) {
            // Interpolating the angles themselves keeps whole turns: from 0 to 720 degrees, a
            // quarter of the way is 180. As quaternions both ends are the same orientation and
            // nothing would turn.
            q = Quaternion::euler(linear >= 1.0f ? endVector : Vector3::lerp(m_startVector, endVector, t));
        } else {
            q = Quaternion::slerp(m_startRotation, Quaternion::euler(endVector), t);
        }
        if (m_kind == Kind::Rotate) {
            transform->setRotation(q);
        } else {
            transform->setLocalRotation(q);
        }
        break;
    }
    case Kind::Scale:
        transform->setLocalScale(linear >= 1.0f ? endVector : Vector3::lerp(m_startVector, endVector, t));
        break;
    case Kind::Shake: {
        Vector3 offset = Vector3::zero();
        if (linear < 1.0f) {
            const auto n = static_cast<float>(m_shakePoints.size());
            const float pos = t * n;
            // With 5 points and t = 0.5, `pos` is 2.5: segment 2, half way from the second point
            // to the third. The minimum keeps the index valid when the ease yields 1 or more.
            const auto seg = std::min(static_cast<std::size_t>(pos), m_shakePoints.size() - 1);
            const Vector3 from = seg == 0 ? Vector3::zero() : m_shakePoints[seg - 1];
            offset = Vector3::lerp(from, m_shakePoints[seg], pos - static_cast<float>(seg));
        }
        // Added to the stored start value, not the current one, so offsets do not pile up and the
        // final zero offset restores the start.
        const Vector3 v = m_startVector + offset;
        if (shakeTarget == ShakeTarget::Position) {
            transform->setLocalPosition(v);
        } else if (shakeTarget == ShakeTarget::Rotation) {
            transform->setLocalEulerAngles(v);
        } else {
            transform->setLocalScale(v);
        }
        break;
    }
    case Kind::Jump: {
        if (linear >= 1.0f) {
            transform->setPosition(endVector);
            break;
        }
        Vector3 p = Vector3::lerp(m_startVector, endVector, t);
        const float hops = static_cast<float>(std::max(1, jumpCount));
        // The fraction within the current hop: with two hops and t = 0.75 it is 0.5, the top of
        // the second one.
        const float f = t * hops - std::floor(t * hops);
        // The parabola 4f(1 - f) is 0 at both ends of a hop and 1 in the middle, so `jumpPower` is
        // the height added at the peak.
        p.y += jumpPower * 4.0f * f * (1.0f - f);
        transform->setPosition(p);
        break;
    }
    case Kind::Color:
        if (setColor) {
            setColor(linear >= 1.0f ? endColor : Color::lerp(m_startColor, endColor, t));
        }
        break;
    case Kind::Value:
        if (setValue) {
            setValue(linear >= 1.0f ? endValue : startValue + (endValue - startValue) * t);
        }
        break;
    }
}

void Tween::step(double& deltaSec, Random& random) {
    if (m_complete || m_killed) {
        return;
    }
    if (m_delayElapsed < delaySec) {
        // With 0.25 s of delay left and a step of 0.3 s, the delay takes 0.25 and the remaining
        // 0.05 s already moves the target in this same call.
        const double use = std::min(deltaSec, static_cast<double>(delaySec) - m_delayElapsed);
        m_delayElapsed += use;
        deltaSec -= use;
        if (m_delayElapsed + 1e-6 < delaySec) {
            return;
        }
    }
    if (!m_begun) {
        begin(random);
    }
    const double remaining = static_cast<double>(m_duration) - m_elapsed;
    // The tolerance lets a tween end in the frame that reaches its duration despite rounding. A
    // zero duration ends here at once, which keeps it away from the division below.
    if (deltaSec + 1e-6 >= remaining) {
        // With 0.1 s remaining and a step of 0.25 s, 0.15 s is handed back. The maximum covers
        // steps that ended only thanks to the tolerance.
        deltaSec = std::max(0.0, deltaSec - remaining);
        m_elapsed = m_duration;
        apply(1.0f);
        m_complete = true;
        return;
    }
    m_elapsed += deltaSec;
    deltaSec = 0.0;
    apply(static_cast<float>(m_elapsed / static_cast<double>(m_duration)));
}

} // namespace pirrowick::engine
