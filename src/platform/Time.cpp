/*
 * Advances the scaled and real clocks once per frame and pays out fixed steps from an accumulator
 * of scaled time. After `beginFrame`, `takeFixedStep` is meant to be repeated until it returns
 * false, which also clears the flag that `deltaTime` reads.
 */
#include "platform/Time.hpp"

#include "platform/Log.hpp"

#include <string>

namespace pirrowick::engine {

void Time::setTimeScale(float scale) {
    if (scale < 0.0f) {
        Log::error("Time: a negative time scale is refused: " + std::to_string(scale));
        return;
    }
    m_timeScale = scale;
}

void Time::setFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds > 0.0f)) {
        Log::error("Time: the fixed step must be positive: " + std::to_string(seconds));
        return;
    }
    m_fixedDelta = seconds;
}

void Time::beginFrame(double unscaledDelta) {
    ++m_frameCount;
    m_unscaledDelta = unscaledDelta;
    m_unscaledTime += unscaledDelta;
    m_delta = unscaledDelta * static_cast<double>(m_timeScale);
    m_time += m_delta;
    m_fixedAccumulator += m_delta;
}

bool Time::takeFixedStep() {
    // A frame of 0.05 s at a 0.02 s step gives two steps and leaves 0.01 s for the next frame. The
    // tolerance may take a step a hair early, and the accumulator then goes slightly below zero,
    // so no time is gained.
    if (m_fixedAccumulator + kEpsilonSec < static_cast<double>(m_fixedDelta)) {
        m_inFixedStep = false;
        return false;
    }
    m_fixedAccumulator -= static_cast<double>(m_fixedDelta);
    m_fixedTime += static_cast<double>(m_fixedDelta);
    ++m_fixedStepCount;
    m_inFixedStep = true;
    return true;
}

} // namespace pirrowick::engine
