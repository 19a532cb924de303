#pragma once

#include <cstdint>
#include <functional>

namespace pirrowick::engine {

class Engine;

/// Runs an engine's frames by hand, for tests and headless tools: deterministic, no wall clock.
///
/// `advance(seconds)` steps whole frames of the fixed dt (1/120 s unless given), so every timing
/// can be checked on both sides of a boundary. The interaction helpers (tap, press, type) put the
/// action through the same path as the desktop front end and then run one frame, in which the action
/// is delivered (pointer-down dispatch phase).
class FrameDriver final {
public:
    static constexpr double kDefaultDeltaSec = 1.0 / 120.0;

    explicit FrameDriver(Engine& engine, double deltaSec = kDefaultDeltaSec);

    Engine& engine() const { return m_engine; }
    double deltaSec() const { return m_delta; }
    void setDeltaSec(double deltaSec) { m_delta = deltaSec; }

    /// One frame of `deltaSec` seconds.
    void step(double deltaSec);
    /// One frame of the fixed dt.
    void step() { step(m_delta); }
    /// `count` frames of the fixed dt.
    void stepFrames(int count);
    /// Whole frames of the fixed dt covering `seconds` (the last frame ends at or just after it);
    /// returns the number of frames run.
    int advance(double seconds);

    /// Runs `action` inside the next frame (its pointer-dispatch phase), then completes that frame.
    /// Use it to start timed game actions from a test exactly as a tap or a click would: work done
    /// between frames counts from the previous frame, so a tween started there ends in the same
    /// frame as an equal task wait (the task, running first, does not yet see the tween's end).
    void act(std::function<void()> action);

private:
    Engine& m_engine;
    double m_delta;
};

} // namespace pirrowick::engine
