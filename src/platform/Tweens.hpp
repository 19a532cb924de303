#pragma once

#include "platform/Color.hpp"
#include "platform/Tween.hpp"
#include "platform/TweenHandle.hpp"
#include "platform/Vector3.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace pirrowick::engine {

class Material;
class Random;
class Trackable;
class Transform;

/// The engine's tweening service: motions of transforms, colours and values over a duration.
///
/// Every tween is linear unless given an ease, runs on game time unless set to real time, and is
/// stepped in the tween phase of each frame. Timing rules:
/// - a tween created during a frame (before the tween phase) counts that frame's dt, so it ends no
///   later than a task wait of the same length started in the same frame;
/// - a tween's step passes leftover time on: a tween created by an on-complete callback starts
///   with the time its predecessor did not use, so chained tweens add up exactly;
/// - the on-complete callback runs in the tween phase of the frame in which the tween ends;
/// - a tween whose target is destroyed ends silently; `kill` ends tweens without their callbacks.
/// The target of a transform tween is the transform: `kill(transform)` stops them all.
class Tweens final {
public:
    explicit Tweens(Random& random) : m_random(random) {}
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// World position to `to`.
    TweenHandle move(Transform& target, Vector3 to, float durationSec);
    /// World height only (x and z are left to anything else that moves the transform).
    TweenHandle moveY(Transform& target, float y, float durationSec);
    TweenHandle localMove(Transform& target, Vector3 to, float durationSec);
    /// World rotation to the Euler angles `toEuler`.
    TweenHandle rotate(Transform& target, Vector3 toEuler, float durationSec,
                       RotateMode mode = RotateMode::Shortest);
    TweenHandle localRotate(Transform& target, Vector3 toEuler, float durationSec,
                            RotateMode mode = RotateMode::Shortest);
    /// Local scale to `to`.
    TweenHandle scale(Transform& target, Vector3 to, float durationSec);
    TweenHandle scale(Transform& target, float to, float durationSec) {
        return scale(target, {to, to, to}, durationSec);
    }
    /// Shakes the local position, rotation (degrees) or scale around its start value and ends
    /// exactly on it: `vibrato` moves per second, each turned by up to `randomness` degrees from
    /// the opposite of the previous one, `fadeOut` shrinking them to nothing by the end.
    TweenHandle shakePosition(Transform& target, float durationSec, Vector3 strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    TweenHandle shakeRotation(Transform& target, float durationSec, Vector3 strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    TweenHandle shakeScale(Transform& target, float durationSec, Vector3 strength, int vibrato = 10,
                           float randomness = 90.0f, bool fadeOut = true);
    /// Moves to `to` in world space in `hops` arcs of height `jumpPower` above the straight path.
    TweenHandle jump(Transform& target, Vector3 to, float jumpPower, int hops, float durationSec);
    /// A material's colour.
    TweenHandle color(const std::shared_ptr<Material>& material, Color to, float durationSec);
    /// Any colour through a getter and a setter; `target` is the key for `kill`, `guard` (if given)
    /// ends the tween when it is destroyed.
    TweenHandle color(const void* target, const Trackable* guard, std::function<Color()> get,
                      std::function<void(Color)> set, Color to, float durationSec);
    /// A float from `from` to `to` through a setter.
    TweenHandle value(const void* target, const Trackable* guard, float from, float to, float durationSec,
                      std::function<void(float)> set);

    /// Ends every tween of the target without calling their callbacks.
    void kill(const void* target);
    void kill(const Transform& target) { kill(static_cast<const void*>(&target)); }
    void killAll();
    bool isTweening(const void* target) const;
    std::size_t activeCount() const;

    /// The tween phase of a frame.
    void step(double gameDeltaSec, double realDeltaSec);

    Tween* find(std::uint64_t id) const;

private:
    Tween& create(Tween::Kind kind, Transform* transform, const void* key, float durationSec);

    Random& m_random;
    std::vector<std::unique_ptr<Tween>> m_tweens;
    std::uint64_t m_lastId = 0;
    bool m_stepping = false;
    double m_carrySec = -1.0;
};

} // namespace pirrowick::engine
