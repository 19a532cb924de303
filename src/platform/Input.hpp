#pragma once

#include "platform/Vector2.hpp"

#include <vector>

namespace pirrowick::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger (or the mouse, touch id 0) as seen in the current frame.
struct Touch {
    int id = 0;
    Vector2 position{};
    /// Movement since the last frame (zero in the frame it began).
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

/// Pointer and touch input of the current frame.
///
/// Screen points are in pixels with the origin at the bottom-left corner, y up (the front end
/// converts from its window's convention). The mouse is touch id 0 and is "the pointer". Whoever
/// feeds input queues events at any time; they are applied together in the next frame's input
/// phase, so every reading below is stable for a whole frame.
class Input final {
public:
    // Feeding (desktop front end, frame driver).
    void queuePointerDown(Vector2 screenPoint, int touchId = 0);
    void queuePointerMove(Vector2 screenPoint, int touchId = 0);
    void queuePointerUp(Vector2 screenPoint, int touchId = 0);
    void queueApplicationFocus(bool hasFocus);
    void queueApplicationPause(bool paused);

    // Reading.
    Vector2 pointerPosition() const { return m_pointerPosition; }
    /// The pointer went down (or up) during this frame; both may hold in one frame.
    bool pointerWentDown() const { return m_wentDown; }
    bool pointerWentUp() const { return m_wentUp; }
    bool pointerHeld() const;
    /// Touches down this frame, those that ended during it included.
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    /// Touches in the order they began.
    const Touch& touch(int index) const { return m_touches.at(static_cast<std::size_t>(index)); }
    /// The first touch's movement since the last frame; zero with no touch.
    Vector2 firstTouchDelta() const {
        return m_touches.empty() ? Vector2{} : m_touches.front().deltaPosition;
    }
    bool hasFocus() const { return m_hasFocus; }
    bool isPaused() const { return m_paused; }

    /// The input phase: applies the queued events. Returns the focus and pause changes to dispatch
    /// through the out lists (in order).
    void beginFrame(std::vector<bool>& focusChanges, std::vector<bool>& pauseChanges);

private:
    enum class Kind { Down, Move, Up, Focus, Pause };
    struct Queued {
        Kind kind;
        int id;
        Vector2 point;
        bool flag;
    };

    Touch* find(int id);

    std::vector<Queued> m_queue;
    std::vector<Queued> m_applying;
    std::vector<Touch> m_touches;
    Vector2 m_pointerPosition{};
    bool m_wentDown = false;
    bool m_wentUp = false;
    bool m_hasFocus = true;
    bool m_paused = false;
};

} // namespace pirrowick::engine
