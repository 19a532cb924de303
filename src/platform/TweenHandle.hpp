#pragma once

#include "platform/Ease.hpp"
#include "platform/Tween.hpp"

#include <cstdint>
#include <functional>

namespace pirrowick::engine {

class Tweens;

/// Refers to one tween, for setting it up right after creation (fluently) and for killing it.
/// Setting up a tween that has ended or been killed does nothing. Must not outlive its engine.
class TweenHandle final {
public:
    TweenHandle() = default;
    TweenHandle(Tweens* tweens, std::uint64_t id) : m_tweens(tweens), m_id(id) {}

    TweenHandle& setEase(Ease ease);
    /// Called once, in the tween phase of the frame in which the tween ends (not when killed).
    TweenHandle& onComplete(std::function<void()> callback);
    /// Waits this long (on the tween's clock) before the motion starts and its start value is read.
    TweenHandle& setDelay(float seconds);
    /// Real time instead of game time (the tween then runs on while game time is stopped).
    TweenHandle& setClock(TweenClock clock);

    bool isActive() const;
    void kill() const;
    std::uint64_t id() const { return m_id; }

private:
    Tween* find() const;

    Tweens* m_tweens = nullptr;
    std::uint64_t m_id = 0;
};

} // namespace pirrowick::engine
