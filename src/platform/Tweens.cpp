/*
 * Creates tweens, hands out id-based handles to them and steps them once per call. A tween is
 * appended with a rising id, which keeps the list sorted for the binary search in `find`. Killing
 * only sets a flag; entries leave the list at the end of `step`, so handles, callbacks and the
 * running loop can meet finished tweens and must skip them. Completion callbacks may create
 * further tweens, which take over the time their predecessor did not use.
 */
#include "platform/Tweens.hpp"

#include "platform/Log.hpp"
#include "platform/Material.hpp"
#include "platform/Transform.hpp"

#include <algorithm>

namespace pirrowick::engine {

// ---- TweenHandle ---------------------------------------------------------------------------

Tween* TweenHandle::find() const {
    if (m_tweens == nullptr) {
        return nullptr;
    }
    Tween* t = m_tweens->find(m_id);
    // An ended or killed tween can still be in the list until the current step cleans up; hiding
    // it here makes all the setters and `kill` do nothing on it.
    return (t != nullptr && !t->isComplete() && !t->isKilled()) ? t : nullptr;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (Tween* t = find()) {
        t->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    if (Tween* t = find()) {
        t->onComplete = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (Tween* t = find()) {
        // A negative delay becomes zero, which `Tween::step` treats as no delay.
        t->delaySec = std::max(0.0f, seconds);
    }
    return *this;
}

TweenHandle& TweenHandle::setClock(TweenClock clock) {
    if (Tween* t = find()) {
        t->clock = clock;
    }
    return *this;
}

bool TweenHandle::isActive() const {
    return find() != nullptr;
}

void TweenHandle::kill() const {
    if (Tween* t = find()) {
        t->kill();
    }
}

// ---- Tweens --------------------------------------------------------------------------------

Tween* Tweens::find(std::uint64_t id) const {
    // Relies on ascending ids: inserting anywhere but at the end, or reordering the list, would
    // break the lookup.
    const auto it =
        std::lower_bound(m_tweens.begin(), m_tweens.end(), id,
                         [](const std::unique_ptr<Tween>& t, std::uint64_t v) { return t->id() < v; });
    return (it != m_tweens.end() && (*it)->id() == id) ? it->get() : nullptr;
}

Tween& Tweens::create(Tween::Kind kind, Transform* transform, const void* key, float durationSec) {
    if (durationSec < 0.0f) {
        Log::warning("Tweens: a negative duration is treated as zero");
        durationSec = 0.0f;
    }
    auto t = std::make_unique<Tween>(++m_lastId, kind, durationSec);
    t->transform = transform;
    t->targetKey = key;
    // The anchor is shared and outlives the transform, so `targetGone` can be asked without
    // touching the raw pointer.
    if (transform != nullptr) {
        t->guard = transform->lifeAnchor();
    }
    // Tweens created outside a step keep the default of -1 and take the full delta of the next
    // step instead.
    if (m_stepping) {
        // Created by an on-complete callback: starts with the time its predecessor left over.
        t->firstStepSec = m_carrySec >= 0.0 ? m_carrySec : 0.0;
    }
    m_tweens.push_back(std::move(t));
    // Each tween has its own heap allocation, so this reference survives growth of the vector; it
    // ends when the tween is erased.
    return *m_tweens.back();
}

TweenHandle Tweens::move(Transform& target, Vector3 to, float durationSec) {
    Tween& t = create(Tween::Kind::Move, &target, &target, durationSec);
    t.endVector = to;
    return {this, t.id()};
}

TweenHandle Tweens::moveY(Transform& target, float y, float durationSec) {
    Tween& t = create(Tween::Kind::Move, &target, &target, durationSec);
    // The zeros for x and z are never written, because the mask below lets only y through.
    t.endVector = {0.0f, y, 0.0f};
    t.axisMask = 2;
    return {this, t.id()};
}

TweenHandle Tweens::localMove(Transform& target, Vector3 to, float durationSec) {
    Tween& t = create(Tween::Kind::LocalMove, &target, &target, durationSec);
    t.endVector = to;
    return {this, t.id()};
}

TweenHandle Tweens::rotate(Transform& target, Vector3 toEuler, float durationSec, RotateMode mode) {
    Tween& t = create(Tween::Kind::Rotate, &target, &target, durationSec);
    t.endVector = toEuler;
    t.rotateMode = mode;
    return {this, t.id()};
}

TweenHandle Tweens::localRotate(Transform& target, Vector3 toEuler, float durationSec, RotateMode mode) {
    Tween& t = create(Tween::Kind::LocalRotate, &target, &target, durationSec);
    t.endVector = toEuler;
    t.rotateMode = mode;
    return {this, t.id()};
}

TweenHandle Tweens::scale(Transform& target, Vector3 to, float durationSec) {
    Tween& t = create(Tween::Kind::Scale, &target, &target, durationSec);
    t.endVector = to;
    return {this, t.id()};
}

namespace {

void setUpShake(Tween& t, Tween::ShakeTarget what, Vector3 strength, int vibrato, float randomness,
                bool fadeOut) {
    t.shakeTarget = what;
    t.shakeStrength = strength;
    // At least one shake per second, and a turn of at most 180 degrees either way, whatever the
    // caller passes.
    t.vibrato = std::max(1, vibrato);
    t.randomness = std::clamp(randomness, 0.0f, 180.0f);
    t.fadeOut = fadeOut;
}

} // namespace

TweenHandle Tweens::shakePosition(Transform& target, float durationSec, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    Tween& t = create(Tween::Kind::Shake, &target, &target, durationSec);
    setUpShake(t, Tween::ShakeTarget::Position, strength, vibrato, randomness, fadeOut);
    return {this, t.id()};
}

TweenHandle Tweens::shakeRotation(Transform& target, float durationSec, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    Tween& t = create(Tween::Kind::Shake, &target, &target, durationSec);
    setUpShake(t, Tween::ShakeTarget::Rotation, strength, vibrato, randomness, fadeOut);
    return {this, t.id()};
}

TweenHandle Tweens::shakeScale(Transform& target, float durationSec, Vector3 strength, int vibrato,
                               float randomness, bool fadeOut) {
    Tween& t = create(Tween::Kind::Shake, &target, &target, durationSec);
    setUpShake(t, Tween::ShakeTarget::Scale, strength, vibrato, randomness, fadeOut);
    return {this, t.id()};
}

TweenHandle Tweens::jump(Transform& target, Vector3 to, float jumpPower, int hops, float durationSec) {
    Tween& t = create(Tween::Kind::Jump, &target, &target, durationSec);
    t.endVector = to;
    t.jumpPower = jumpPower;
    t.jumpCount = std::max(1, hops);
    return {this, t.id()};
}

TweenHandle Tweens::color(const std::shared_ptr<Material>& material, Color to, float durationSec) {
    if (!material) {
        Log::error("Tweens: colour tween without a material");
        // The empty handle has no manager, so chained setters on it do nothing and the caller
        // needs no check.
        return {};
    }
    Tween& t = create(Tween::Kind::Color, nullptr, material.get(), durationSec);
    // A weak reference, so a running tween does not keep the material alive.
    t.weakGuard = material;
    t.hasWeakGuard = true;
    // The callbacks hold a raw pointer; it is only followed after `step` has found the weak
    // reference still valid.
    Material* m = material.get();
    t.getColor = [m] { return m->color(); };
    t.setColor = [m](Color c) { m->setColor(c); };
    t.endColor = to;
    return {this, t.id()};
}

TweenHandle Tweens::color(const void* target, const Trackable* guard, std::function<Color()> get,
                          std::function<void(Color)> set, Color to, float durationSec) {
    Tween& t = create(Tween::Kind::Color, nullptr, target, durationSec);
    // Without a guard the tween runs until it ends or is killed, so whatever `get` and `set` refer
    // to must live that long.
    if (guard != nullptr) {
        t.guard = guard->lifeAnchor();
    }
    t.getColor = std::move(get);
    t.setColor = std::move(set);
    t.endColor = to;
    return {this, t.id()};
}

TweenHandle Tweens::value(const void* target, const Trackable* guard, float from, float to, float durationSec,
                          std::function<void(float)> set) {
    Tween& t = create(Tween::Kind::Value, nullptr, target, durationSec);
    if (guard != nullptr) {
        t.guard = guard->lifeAnchor();
    }
    t.startValue = from;
    t.endValue = to;
    // There is no getter: the start value is fixed at creation, unlike the other kinds, which read
    // theirs when the motion begins.
    t.setValue = std::move(set);
    return {this, t.id()};
}

void Tweens::kill(const void* target) {
    for (auto& t : m_tweens) {
        // Compares addresses only. Transform tweens are keyed by the transform and material tweens
        // by the material, so the same pointer must be passed here.
        if (t->targetKey == target) {
            t->kill();
        }
    }
}

void Tweens::killAll() {
    // Only marks them, so this may be called from a completion callback while `step` is walking
    // the list.
    for (auto& t : m_tweens) {
        t->kill();
    }
}

bool Tweens::isTweening(const void* target) const {
    return std::any_of(m_tweens.begin(), m_tweens.end(), [target](const std::unique_ptr<Tween>& t) {
        // Also leaves out tweens whose target is gone but which no step has killed yet;
        // `activeCount` still counts those.
        return t->targetKey == target && !t->isComplete() && !t->isKilled() && !t->targetGone();
    });
}

std::size_t Tweens::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(),
                      [](const std::unique_ptr<Tween>& t) { return !t->isComplete() && !t->isKilled(); }));
}

void Tweens::step(double gameDeltaSec, double realDeltaSec) {
    m_stepping = true;
    // Goes by index and reads the size again each round, because callbacks can append. Iterators
    // would be invalidated, and tweens added during the loop are reached in the same pass.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        Tween& t = *m_tweens[i];
        if (t.isComplete() || t.isKilled()) {
            continue;
        }
        // Must come before the step, which would otherwise write through a pointer to a destroyed
        // target. A tween dropped this way does not call its callback.
        if (t.targetGone()) {
            t.kill();
            continue;
        }
        // Time carried over from a predecessor takes precedence over either clock, but for the
        // first step only.
        double delta = t.firstStepSec >= 0.0 ? t.firstStepSec
                                             : (t.clock == TweenClock::Real ? realDeltaSec : gameDeltaSec);
        t.firstStepSec = -1.0;
        t.step(delta, m_random);
        if (t.isComplete() && t.onComplete) {
            // Moved out of the tween first, so it can run only once.
            std::function<void()> callback = std::move(t.onComplete);
            const double outer = m_carrySec;
            // If a tween ends 0.05 s before the frame does, one created in its callback starts
            // with 0.05 s, and a chain keeps its timing whatever the frame rate. The previous
            // value is put back afterwards.
            m_carrySec = delta;
            callback();
            m_carrySec = outer;
        }
    }
    m_stepping = false;
    // Erasing waits until the loop is over, since removing entries earlier would shift the indexes
    // still to be visited.
    std::erase_if(m_tweens, [](const std::unique_ptr<Tween>& t) { return t->isComplete() || t->isKilled(); });
}

} // namespace pirrowick::engine
