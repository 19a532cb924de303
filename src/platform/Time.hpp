#pragma once

#include <cstdint>

namespace pirrowick::engine {

/// The engine's clocks, advanced once per frame by `Engine::frame`.
///
/// Game time runs at `timeScale` (0 stops it); real time is the sum of the frames' unscaled
/// durations. Nothing in the engine reads the wall clock: whoever drives the frames gives their dt.
/// Two instants closer than `kEpsilonSec` count as equal, so waits of whole frames are exact.
class Time final {
public:
    static constexpr double kEpsilonSec = 1e-6;
    static constexpr float kDefaultFixedDeltaSec = 0.02f;

    /// Game time of the current frame, seconds since the run began.
    double time() const { return m_time; }
    /// The current frame's game-time step; inside `fixedUpdate`, the fixed step.
    float deltaTime() const { return m_inFixedStep ? m_fixedDelta : static_cast<float>(m_delta); }
    /// The same in double precision, for sums that must come out exact (60 frames of 1/120 s
    /// summed in doubles make 0.5 s to within 1e-15; in floats they may miss it by one frame).
    double deltaTimeExact() const { return m_inFixedStep ? static_cast<double>(m_fixedDelta) : m_delta; }
    /// Real time of the current frame, seconds since the run began (unaffected by the time scale).
    double unscaledTime() const { return m_unscaledTime; }
    float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDelta); }
    double unscaledDeltaTimeExact() const { return m_unscaledDelta; }
    /// Frames begun so far; 0 before the first frame.
    std::int64_t frameCount() const { return m_frameCount; }

    float timeScale() const { return m_timeScale; }
    /// Takes effect from the next frame. A negative scale is refused with an error.
    void setTimeScale(float scale);

    /// The frame rate the front end should aim for; -1 means the platform's default.
    int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }

    float fixedDeltaTime() const { return m_fixedDelta; }
    /// A step of zero or less is refused with an error.
    void setFixedDeltaTime(float seconds);
    /// Game time at the last fixed step, and the number of fixed steps run so far.
    double fixedTime() const { return m_fixedTime; }
    std::int64_t fixedStepCount() const { return m_fixedStepCount; }
    bool inFixedStep() const { return m_inFixedStep; }

private:
    friend class Engine;

    void beginFrame(double unscaledDelta);
    /// True (and the step taken) while another fixed step is due in this frame.
    bool takeFixedStep();
    void endFixedSteps() { m_inFixedStep = false; }

    double m_time = 0.0;
    double m_delta = 0.0;
    double m_unscaledTime = 0.0;
    double m_unscaledDelta = 0.0;
    std::int64_t m_frameCount = 0;
    float m_timeScale = 1.0f;
    int m_targetFrameRate = -1;
    float m_fixedDelta = kDefaultFixedDeltaSec;
    double m_fixedTime = 0.0;
    double m_fixedAccumulator = 0.0;
    std::int64_t m_fixedStepCount = 0;
    bool m_inFixedStep = false;
};

} // namespace pirrowick::engine
