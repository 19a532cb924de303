/*
 * Drives a frame through a fixed sequence: time and input, presses and posted actions, start,
 * fixed steps, updates, delayed calls, tasks, tweens, then clean-up and screen changes. Each phase
 * works on what earlier ones left behind, so moving one changes what game code sees within a
 * frame. Actions given to `post` wait in a queue until their phase comes round.
 */
#include "platform/Engine.hpp"

#include "platform/Camera.hpp"
#include "platform/Collider.hpp"
#include "platform/Log.hpp"

#include <cassert>

namespace pirrowick::engine {

Engine::Engine() : m_tasks(m_time), m_delayedCalls(m_time), m_tweens(m_random), m_scene(*this) {}

Engine::~Engine() {
    m_scene.destroyAll();
    m_tasks.stopAll();
    m_tasks.collect();
}

Preferences& Engine::preferences() const {
    assert(m_preferences != nullptr && "Engine: no preferences were set");
    return *m_preferences;
}

void Engine::dispatchPointer() {
    if (!m_input.pointerWentDown()) {
        return;
    }
    const Camera* camera = m_scene.mainCamera();
    if (camera == nullptr) {
        return;
    }
    if (const std::optional<RaycastHit> hit =
            m_scene.raycast(camera->screenPointToRay(m_input.pointerPosition()))) {
        m_scene.dispatchPointerDown(hit->collider->gameObject());
    }
}

void Engine::post(std::function<void()> action) {
    m_posted.push_back(std::move(action));
}

void Engine::frame(double unscaledDeltaSec) {
    assert(!m_inFrame && "Engine::frame is not re-entrant");
    if (unscaledDeltaSec < 0.0) {
        Log::error("Engine: a negative frame time is treated as zero");
        unscaledDeltaSec = 0.0;
    }
    m_inFrame = true;

    m_time.beginFrame(unscaledDeltaSec);
    m_frameStart.invoke();

    m_focusChanges.clear();
    m_pauseChanges.clear();
    m_input.beginFrame(m_focusChanges, m_pauseChanges);
    for (const bool focus : m_focusChanges) {
        m_scene.dispatchApplicationFocus(focus);
    }
    for (const bool paused : m_pauseChanges) {
        m_scene.dispatchApplicationPause(paused);
    }

    // Needs the input state refreshed above, so a press is handled in the frame that reports it.
    dispatchPointer();
    m_ui.dispatch();
    // Swapping empties the queue before anything runs: an action posted by a running action waits
    // for the next frame instead of growing the list being looped over.
    m_running.swap(m_posted);
    for (std::function<void()>& action : m_running) {
        action();
    }
    m_running.clear();

    m_scene.runStartPhase();

    // A frame may take no fixed step or several; tasks are resumed after each one, not once at the
    // end.
    while (m_time.takeFixedStep()) {
        m_scene.runFixedUpdate();
        m_tasks.resumeAfterFixedStep();
    }
    m_time.endFixedSteps();

    m_scene.runUpdate();

    m_delayedCalls.runDue();
    m_tasks.resumeDue();

    m_tweens.step(m_time.m_delta, m_time.m_unscaledDelta);

    // Destruction waits until handlers, tasks and tweens have run, so objects destroyed earlier in
    // the frame stay in memory for those phases.
    m_scene.flushDestroyed();
    m_screens.applyPending();
    m_tasks.collect();

    m_inFrame = false;
}

} // namespace pirrowick::engine
