#pragma once

#include "platform/AppServices.hpp"
#include "platform/Audio.hpp"
#include "platform/DelayedCalls.hpp"
#include "platform/Event.hpp"
#include "platform/Haptics.hpp"
#include "platform/Input.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/Screens.hpp"
#include "platform/TaskScheduler.hpp"
#include "platform/Time.hpp"
#include "platform/Tweens.hpp"
#include "platform/UiEvents.hpp"

#include <functional>
#include <vector>

namespace pirrowick::engine {

class Preferences;

/// One run of the engine: the scene and every service the game reaches through its objects.
///
/// `frame(dt)` runs one frame, in this order (each step finishes before the next begins):
///  1. the clocks advance by dt; the frame-start hooks run (`frameStart()`: web polling and other
///     services that call back on the main thread);
///  2. input: the events queued since the last frame are applied; focus and pause changes reach
///     the components;
///  3. pointer-down dispatch: a pointer that went down is picked against the colliders and the hit
///     object's components get `onPointerDown`; then queued UI actions (clicks, typing) and posted
///     actions (`post`) run;
///  4. `start` of components added since the last start phase;
///  5. the fixed steps due (each: `fixedUpdate`, then tasks waiting for a fixed step);
///  6. `update`;
///  7. delayed calls due, then tasks whose wait is over;
///  8. tweens (on-complete callbacks run here, in the frame the tween ends);
///  9. end of frame: queued destructions, then a requested screen change.
///
/// Several engines may exist one after another (or side by side) in one process; nothing is global.
/// All calls are made on one thread.
class Engine final {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one frame of `unscaledDeltaSec` seconds (must not be negative). Not re-entrant.
    void frame(double unscaledDeltaSec);
    bool inFrame() const { return m_inFrame; }

    Scene& scene() { return m_scene; }
    const Scene& scene() const { return m_scene; }
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    TaskScheduler& tasks() { return m_tasks; }
    DelayedCalls& delayedCalls() { return m_delayedCalls; }
    Tweens& tweens() { return m_tweens; }
    Screens& screens() { return m_screens; }
    const Screens& screens() const { return m_screens; }
    Audio& audio() { return m_audio; }
    Haptics& haptics() { return m_haptics; }
    AppServices& app() { return m_app; }
    Input& input() { return m_input; }
    /// The player's UI actions (button presses, typing), delivered in the pointer-dispatch phase.
    UiEvents& ui() { return m_ui; }
    const Input& input() const { return m_input; }

    /// The screen (window) size in pixels; 720 x 1280 until the front end sets it.
    Vector2 screenSize() const { return m_screenSize; }
    void setScreenSize(Vector2 pixels) { m_screenSize = pixels; }
    /// The one random generator of the run (seed it for reproducible runs).
    Random& random() { return m_random; }

    /// Raised at the start of every frame, right after the clocks advance and before input.
    Event<>& frameStart() { return m_frameStart; }

    /// Queues `action` to run in the next frame's pointer-dispatch phase, after the pointer
    /// picking, in the order posted (an action posted by an action runs one frame later). Work done
    /// this way happens inside a frame, exactly as a tap or a button press does.
    void post(std::function<void()> action);

    /// The key-value preferences; set by the owner of the engine (tests pass an in-memory one).
    /// Reading them while none is set is a programmer error.
    Preferences& preferences() const;
    bool hasPreferences() const { return m_preferences != nullptr; }
    void setPreferences(Preferences* preferences) { m_preferences = preferences; }

private:
    void dispatchPointer();

    Time m_time;
    TaskScheduler m_tasks;
    DelayedCalls m_delayedCalls;
    Random m_random;
    Tweens m_tweens;
    Event<> m_frameStart;
    Input m_input;
    UiEvents m_ui;
    Audio m_audio;
    Haptics m_haptics;
    AppServices m_app;
    Screens m_screens{*this};
    Vector2 m_screenSize{720.0f, 1280.0f};
    std::vector<bool> m_focusChanges;
    std::vector<bool> m_pauseChanges;
    std::vector<std::function<void()>> m_posted;
    std::vector<std::function<void()>> m_running;
    Preferences* m_preferences = nullptr;
    bool m_inFrame = false;
    // Last: the scene's objects are destroyed first, while every service still exists.
    Scene m_scene;
};

} // namespace pirrowick::engine
