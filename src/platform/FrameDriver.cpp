/*
 * Drives an engine from the outside, one frame at a time. The helpers queue pointer events, UI
 * actions or posted work on the engine and then call `step`, which hands a frame length to
 * `Engine::frame`, so the effect can be read once the helper returns. `tapScreen` is the
 * exception: it leaves its release waiting for the next frame. Time moves only by the lengths
 * passed in, which keeps runs repeatable.
 */
#include "platform/FrameDriver.hpp"

#include "platform/Camera.hpp"
#include "platform/Collider.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

#include <cmath>

namespace pirrowick::engine {

FrameDriver::FrameDriver(Engine& engine, double deltaSec) : m_engine(engine), m_delta(deltaSec) {}

void FrameDriver::step(double deltaSec) {
    m_engine.frame(deltaSec);
}

void FrameDriver::stepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        step(m_delta);
    }
}

// An action posted from inside `action` waits for the following frame, so it has not run yet when
// this returns.
void FrameDriver::act(std::function<void()> action) {
    m_engine.post(std::move(action));
    step();
}

// `out` is written only on success; each failure logs its reason and leaves it untouched.
bool FrameDriver::screenPointOf(const GameObject& object, Vector2& out) const {
    const Collider* collider = nullptr;
    // The first active and enabled collider wins; failing that, the first one found is used. With
    // a disabled collider followed by an enabled one, the second is chosen.
    for (const Collider* c : object.getComponents<Collider>()) {
        if (c->isActiveAndEnabled()) {
            collider = c;
            break;
        }
        if (collider == nullptr) {
            collider = c;
        }
    }
    if (collider == nullptr) {
        Log::error("FrameDriver: '" + object.name() + "' has no collider to tap");
        return false;
    }
    const Camera* camera = m_engine.scene().mainCamera();
    if (camera == nullptr) {
        Log::error("FrameDriver: no active camera to tap '" + object.name() + "' through");
        return false;
    }
    const Vector3 p = camera->worldToScreenPoint(collider->worldCenter());
    // The point is rejected unless its depth is positive, because x and y alone would not show
    // that it lies behind the camera.
    if (p.z <= 0.0f) {
        Log::error("FrameDriver: '" + object.name() + "' is behind the camera");
        return false;
    }
    out = {p.x, p.y};
    return true;
}

bool FrameDriver::tap(GameObject& object) {
    Vector2 point;
    if (!screenPointOf(object, point)) {
        return false;
    }
    tapScreen(point);
    return true;
}

void FrameDriver::tapScreen(Vector2 screenPoint) {
    m_engine.input().queuePointerDown(screenPoint);
    step();
    // Queued but not stepped, so the pointer is still held on return. A second tap straight away
    // still counts: the next frame applies this release before the new press.
    m_engine.input().queuePointerUp(screenPoint);
}

bool FrameDriver::pressButton(Button& button) {
    // The queue receives the address of this local, so the frame that fills it in must run before
    // the function returns. It stays false if the press is not delivered. The helpers below rely
    // on the same order.
    bool delivered = false;
    m_engine.ui().queuePress(button, &delivered);
    step();
    return delivered;
}

bool FrameDriver::typeInto(InputField& field, const std::string& text) {
    bool delivered = false;
    m_engine.ui().queueType(field, text, true, &delivered);
    step();
    return delivered;
}

bool FrameDriver::submit(InputField& field) {
    bool delivered = false;
    m_engine.ui().queueSubmit(field, &delivered);
    step();
    return delivered;
}

bool FrameDriver::pressToggle(Toggle& toggle) {
    bool delivered = false;
    m_engine.ui().queueToggle(toggle, &delivered);
    step();
    return delivered;
}

bool FrameDriver::dragSlider(Slider& slider, float value) {
    bool delivered = false;
    m_engine.ui().queueSlider(slider, value, &delivered);
    step();
    return delivered;
}

void FrameDriver::pointerDown(Vector2 screenPoint, int touchId) {
    m_engine.input().queuePointerDown(screenPoint, touchId);
    step();
}

void FrameDriver::pointerMove(Vector2 screenPoint, int touchId) {
    m_engine.input().queuePointerMove(screenPoint, touchId);
    step();
}

void FrameDriver::pointerUp(Vector2 screenPoint, int touchId) {
    m_engine.input().queuePointerUp(screenPoint, touchId);
    step();
}

void FrameDriver::setFocus(bool hasFocus) {
    m_engine.input().queueApplicationFocus(hasFocus);
    step();
}

void FrameDriver::setPaused(bool paused) {
    m_engine.input().queueApplicationPause(paused);
    step();
}

int FrameDriver::advance(double seconds) {
    if (seconds <= 0.0 || m_delta <= 0.0) {
        return 0;
    }
    // Rounds up to whole frames: at 0.1 s per frame, 0.25 s gives 3 frames. The small subtraction
    // absorbs division error, so a quotient a hair above 60 gives 60 frames and not 61.
    const int frames = static_cast<int>(std::ceil(seconds / m_delta - 1e-9));
    stepFrames(frames);
    return frames;
}

} // namespace pirrowick::engine
