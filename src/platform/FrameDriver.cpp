#include "platform/FrameDriver.hpp"

#include "platform/Engine.hpp"

#include <cmath>

namespace pirrowick::engine {

FrameDriver::FrameDriver(Engine& engine, double deltaSec) : m_engine(engine), m_delta(deltaSec) {}

void FrameDriver::step(double deltaSec) { m_engine.frame(deltaSec); }

void FrameDriver::stepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        step(m_delta);
    }
}

void FrameDriver::act(std::function<void()> action) {
    m_engine.post(std::move(action));
    step();
}

int FrameDriver::advance(double seconds) {
    if (seconds <= 0.0 || m_delta <= 0.0) {
        return 0;
    }
    const int frames = static_cast<int>(std::ceil(seconds / m_delta - 1e-9));
    stepFrames(frames);
    return frames;
}

} // namespace pirrowick::engine
