/*
 * Translates SDL mouse, finger and window events into calls on the engine's input queue. A press
 * is first converted to an engine screen point, then put to the gate, and only if the gate
 * declines it is it queued and remembered as held. Releases and finger moves are checked against
 * that remembered state, so a press kept from the engine gets no matching release. The sizes from
 * `setSizes` feed the conversions in both directions and must be current before events are
 * handled.
 */
#include "InputBridge.hpp"

#include <SDL.h>

#include "platform/Engine.hpp"

namespace pirrowick::app {

// The lower bounds keep `gated` from dividing by zero, for example when a size is reported as 0.
void InputBridge::setSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight, float screenScale) {
    m_screenScale = std::max(screenScale, 0.01f);
    m_windowWidth = static_cast<float>(std::max(1, windowWidth));
    m_windowHeight = static_cast<float>(std::max(1, windowHeight));
    m_outputWidth = static_cast<float>(std::max(1, outputWidth));
    m_outputHeight = static_cast<float>(std::max(1, outputHeight));
}

// Flips y within the window, then scales: in an 800 × 600 window at scale 2, (100, 50) becomes
// (200, 1100).
InputBridge::Point InputBridge::fromWindow(float x, float y) const {
    return {x * m_screenScale, (m_windowHeight - y) * m_screenScale};
}

// SDL gives finger positions as fractions of the window, so they are multiplied up to window units
// before the same flip and scale.
InputBridge::Point InputBridge::fromNormalised(float x, float y) const {
    return {x * m_windowWidth * m_screenScale, (m_windowHeight - y * m_windowHeight) * m_screenScale};
}

// While a finger holds touch 0, a mouse press is swallowed, so that id never goes down twice.
bool InputBridge::fingerIsPointer() const {
    for (const auto& [finger, id] : m_fingers) {
        if (id == 0) {
            return true;
        }
    }
    return false;
}

// Undoes the flip and scale, then applies the output density. With an 800 × 600 window, a 1600 ×
// 1200 output and scale 2, engine point (200, 1100) is window point (100, 50) and reaches the gate
// as (200, 100).
bool InputBridge::gated(Point enginePoint) const {
    if (!m_gate) {
        return false;
    }
    const float sx = m_outputWidth / m_windowWidth;
    const float sy = m_outputHeight / m_windowHeight;
    return m_gate(enginePoint.x / m_screenScale * sx, (m_windowHeight - enginePoint.y / m_screenScale) * sy);
}

bool InputBridge::handle(const SDL_Event& event) {
    engine::Input& input = m_engine.input();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        m_lastMouse = fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (!m_mouseDown && !m_mouseBlocked && !fingerIsPointer()) {
            // A refused press stays blocked until the button comes up, and that release queues
            // nothing because `m_mouseDown` was never set.
            if (gated(m_lastMouse)) {
                m_mouseBlocked = true;
                return true;
            }
            m_mouseDown = true;
            input.queuePointerDown({m_lastMouse.x, m_lastMouse.y}, 0);
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        m_lastMouse = fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        m_mouseBlocked = false;
        if (m_mouseDown) {
            m_mouseDown = false;
            input.queuePointerUp({m_lastMouse.x, m_lastMouse.y}, 0);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        m_lastMouse = fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        input.queuePointerMove({m_lastMouse.x, m_lastMouse.y}, 0);
        return true;
    case SDL_FINGERDOWN: {
        const Point p = fromNormalised(event.tfinger.x, event.tfinger.y);
        // The finger is not stored, so its later motion and release find no entry and are ignored.
        if (gated(p)) {
            return true; // the UI took it (through the mouse events SDL makes from touches)
        }
        // The first finger is the pointer (touch 0), as on a phone; the others follow from 1.
        const bool pointerFree = !m_mouseDown && m_fingers.empty();
        // Touch 0 needs no finger down at all: if finger 0 lifts while finger 1 stays, the next
        // finger gets 2, not 0.
        const int id = pointerFree ? 0 : m_nextTouchId++;
        m_fingers[static_cast<std::int64_t>(event.tfinger.fingerId)] = id;
        input.queuePointerDown({p.x, p.y}, id);
        return true;
    }
    case SDL_FINGERMOTION: {
        const auto it = m_fingers.find(static_cast<std::int64_t>(event.tfinger.fingerId));
        if (it == m_fingers.end()) {
            return false;
        }
        const Point p = fromNormalised(event.tfinger.x, event.tfinger.y);
        input.queuePointerMove({p.x, p.y}, it->second);
        return true;
    }
    case SDL_FINGERUP: {
        const auto it = m_fingers.find(static_cast<std::int64_t>(event.tfinger.fingerId));
        if (it == m_fingers.end()) {
            return false;
        }
        const Point p = fromNormalised(event.tfinger.x, event.tfinger.y);
        input.queuePointerUp({p.x, p.y}, it->second);
        m_fingers.erase(it);
        // Numbering restarts only once no finger is held, so two held fingers cannot share an id.
        if (m_fingers.empty()) {
            m_nextTouchId = 1;
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            input.queueApplicationFocus(true);
            return true;
        // The button or finger may come up while another window has the focus, so whatever is held
        // is released now.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input.queueApplicationFocus(false);
            releaseAll();
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            input.queueApplicationPause(true);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            input.queueApplicationPause(false);
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            return false;
        default:
            return false;
        }
    default:
        return false;
    }
}

// Clears the held state as well as queuing the releases, so a real release arriving later is not
// queued a second time.
void InputBridge::releaseAll() {
    engine::Input& input = m_engine.input();
    m_mouseBlocked = false;
    if (m_mouseDown) {
        m_mouseDown = false;
        input.queuePointerUp({m_lastMouse.x, m_lastMouse.y}, 0);
    }
    for (const auto& [finger, id] : m_fingers) {
        input.queuePointerUp({m_lastMouse.x, m_lastMouse.y}, id);
    }
    m_fingers.clear();
    m_nextTouchId = 1;
}

} // namespace pirrowick::app
