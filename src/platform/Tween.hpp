#pragma once

#include "platform/Color.hpp"
#include "platform/Ease.hpp"
#include "platform/Quaternion.hpp"
#include "platform/Trackable.hpp"
#include "platform/Vector3.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pirrowick::engine {

class Random;
class Transform;

/// How a rotation tween turns: the shortest way to the target rotation, or through the full angle
/// between the start and target Euler angles (so (0, 720, 0) from zero is two whole turns).
enum class RotateMode { Shortest, FullAngle };

/// Which clock drives a tween: game time (scaled, stops at time scale 0) or real time.
enum class TweenClock { Game, Real };

/// One running tween (owned by `Tweens`; game code holds a `TweenHandle`).
class Tween final {
public:
    enum class Kind { Move, LocalMove, Rotate, LocalRotate, Scale, Shake, Jump, Color, Value };
    enum class ShakeTarget { Position, Rotation, Scale };

    Tween(std::uint64_t id, Kind kind, float durationSec) : m_id(id), m_kind(kind), m_duration(durationSec) {}

    /// Advances by `deltaSec` (delay first, then motion) and leaves in it the time not used,
    /// which is non-zero only once the tween has ended.
    void step(double& deltaSec, Random& random);

    std::uint64_t id() const { return m_id; }
    bool isComplete() const { return m_complete; }
    bool isKilled() const { return m_killed; }
    void kill() { m_killed = true; }
    /// The animated thing is gone (destroyed object or material).
    bool targetGone() const;

    // Set up by `Tweens` when the tween is created.
    const void* targetKey = nullptr;
    Transform* transform = nullptr;
    std::shared_ptr<LifeAnchor> guard;
    std::weak_ptr<const void> weakGuard;
    bool hasWeakGuard = false;
    TweenClock clock = TweenClock::Game;
    Ease ease = Ease::Linear;
    float delaySec = 0.0f;
    std::function<void()> onComplete;
    double firstStepSec = -1.0; ///< Set for tweens created by an on-complete callback.

    Vector3 endVector{};
    std::uint8_t axisMask = 7; ///< Move: which of x, y, z the tween drives.
    RotateMode rotateMode = RotateMode::Shortest;
    ShakeTarget shakeTarget = ShakeTarget::Position;
    Vector3 shakeStrength{};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    float jumpPower = 1.0f;
    int jumpCount = 1;
    Color endColor{};
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    float startValue = 0.0f;
    float endValue = 0.0f;
    std::function<void(float)> setValue;

private:
    void begin(Random& random);
    void apply(float t);

    std::uint64_t m_id;
    Kind m_kind;
    float m_duration;
    double m_delayElapsed = 0.0;
    double m_elapsed = 0.0;
    bool m_begun = false;
    bool m_complete = false;
    bool m_killed = false;

    Vector3 m_startVector{};
    Quaternion m_startRotation{};
    Color m_startColor{};
    std::vector<Vector3> m_shakePoints;
};

} // namespace pirrowick::engine
