#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

union SDL_Event;

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick::app {

/// Turns the window's mouse and touch events into the engine's pointer and touches.
///
/// The mouse (left button) is the pointer, touch id 0; so is the first finger that goes down while
/// nothing else is (as on a phone, where the first touch is the pointer); further fingers get touch
/// ids from 1 on, in the order they went down. Window coordinates (origin top left, y down, window units)
/// become engine screen points (origin bottom left, y up): the engine's screen is the window's
/// logical size times the screen scale (1, or more in a small window, so that the game lays out for
/// a screen of a sensible size and is drawn smaller), drawn at the output's pixel density.
/// Touch events that SDL also reports as mouse events are taken once, as touches.
class InputBridge final {
public:
    explicit InputBridge(engine::Engine& engine) : m_engine(engine) {}

    /// The window's size in its own units and the output size in pixels (they differ on high-DPI
    /// displays), and the engine screen's units per window unit. Call whenever one changes.
    void setSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight, float screenScale = 1.0f);

    /// Feeds one event; returns true when it was a pointer, touch, focus or minimise event.
    bool handle(const SDL_Event& event);

    /// Releases everything held (the window lost the mouse or closed).
    void releaseAll();

    /// Asked on every press, with the point in output pixels (origin top left, as drawn): true keeps the
    /// press (and its release) from the world, because the UI took it.
    void setGate(std::function<bool(float x, float y)> gate) { m_gate = std::move(gate); }

private:
    struct Point {
        float x, y;
    };
    Point fromWindow(float x, float y) const;
    Point fromNormalised(float x, float y) const;
    bool gated(Point enginePoint) const;
    bool fingerIsPointer() const;

    engine::Engine& m_engine;
    float m_windowWidth = 1;
    float m_windowHeight = 1;
    float m_outputWidth = 1;
    float m_outputHeight = 1;
    float m_screenScale = 1;
    bool m_mouseDown = false;
    bool m_mouseBlocked = false;
    std::function<bool(float, float)> m_gate;
    Point m_lastMouse{0, 0};
    std::unordered_map<std::int64_t, int> m_fingers; // SDL finger id -> engine touch id
    int m_nextTouchId = 1;
};

} // namespace pirrowick::app
