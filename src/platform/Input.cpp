/*
 * Collects pointer, focus and pause events between frames and applies them in arrival order when
 * `beginFrame` runs. Touch state therefore changes only at that point and holds steady for the
 * rest of the frame.
 */
#include "platform/Input.hpp"

#include <algorithm>

namespace pirrowick::engine {

void Input::queuePointerDown(Vector2 screenPoint, int touchId) {
    m_queue.push_back({Kind::Down, touchId, screenPoint, false});
}
void Input::queuePointerMove(Vector2 screenPoint, int touchId) {
    m_queue.push_back({Kind::Move, touchId, screenPoint, false});
}
void Input::queuePointerUp(Vector2 screenPoint, int touchId) {
    m_queue.push_back({Kind::Up, touchId, screenPoint, false});
}
void Input::queueApplicationFocus(bool hasFocus) {
    m_queue.push_back({Kind::Focus, 0, {}, hasFocus});
}
void Input::queueApplicationPause(bool paused) {
    m_queue.push_back({Kind::Pause, 0, {}, paused});
}

bool Input::pointerHeld() const {
    return std::any_of(m_touches.begin(), m_touches.end(),
                       [](const Touch& t) { return t.id == 0 && t.phase != TouchPhase::Ended; });
}

// Ended touches are skipped, so an id can go down again in the same frame as its release. The
// pointer refers into `m_touches` and must not be kept across an insertion.
Touch* Input::find(int id) {
    for (Touch& t : m_touches) {
        if (t.id == id && t.phase != TouchPhase::Ended) {
            return &t;
        }
    }
    return nullptr;
}

void Input::beginFrame(std::vector<bool>& focusChanges, std::vector<bool>& pauseChanges) {
    // A touch that ended stays listed for the frame of its release and is dropped here, at the
    // start of the next.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    m_wentDown = false;
    m_wentUp = false;

    // `m_applying` was emptied last time, so the swap leaves an empty queue for new events.
    m_applying.swap(m_queue);
    for (const Queued& q : m_applying) {
        switch (q.kind) {
        case Kind::Down:
            // A second down for an id still held is ignored.
            if (find(q.id) == nullptr) {
                m_touches.push_back({q.id, q.point, {}, TouchPhase::Began});
                if (q.id == 0) {
                    m_wentDown = true;
                }
            }
            break;
        case Kind::Move:
            if (Touch* t = find(q.id)) {
                // Moves within one frame add up: x going from 10 to 13 to 18 gives a delta of 8.
                t->deltaPosition += q.point - t->position;
                t->position = q.point;
                // A touch that starts and moves in one frame keeps `Began`, so its start is not
                // hidden.
                if (t->phase != TouchPhase::Began) {
                    t->phase = TouchPhase::Moved;
                }
            }
            break;
        case Kind::Up:
            if (Touch* t = find(q.id)) {
                t->deltaPosition += q.point - t->position;
                t->position = q.point;
                // A down and up in one frame leave the touch `Ended`, yet for id 0 both went-down
                // and went-up flags are set.
                t->phase = TouchPhase::Ended;
                if (q.id == 0) {
                    m_wentUp = true;
                }
            }
            break;
        case Kind::Focus:
            // Repeats of the current state are not reported, but losing and regaining focus in one
            // frame reports both changes.
            if (q.flag != m_hasFocus) {
                m_hasFocus = q.flag;
                focusChanges.push_back(q.flag);
            }
            break;
        case Kind::Pause:
            if (q.flag != m_paused) {
                m_paused = q.flag;
                pauseChanges.push_back(q.flag);
            }
            break;
        }
        // The position follows id 0 even with no touch held, so it also tracks plain hovering.
        if (q.id == 0 && q.kind != Kind::Focus && q.kind != Kind::Pause) {
            m_pointerPosition = q.point;
        }
    }
    m_applying.clear();
}

} // namespace pirrowick::engine
