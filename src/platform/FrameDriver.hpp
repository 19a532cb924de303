#pragma once

#include "platform/Vector2.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace pirrowick::engine {

class Button;
class Engine;
class GameObject;
class InputField;
class Slider;
class Toggle;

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

    /// Taps an object: the pointer goes down on the screen point of the centre of the object's
    /// collider (through the main camera, as a click there would), one frame runs, and the release
    /// is queued for the next frame. The nearest collider along that ray gets the tap, as in play.
    /// False (with an error logged) when the object has no collider or there is no camera.
    bool tap(GameObject& object);
    /// The same at a screen point.
    void tapScreen(Vector2 screenPoint);
    /// Single pointer steps, each followed by one frame (touch id 0 is the mouse).
    void pointerDown(Vector2 screenPoint, int touchId = 0);
    void pointerMove(Vector2 screenPoint, int touchId = 0);
    void pointerUp(Vector2 screenPoint, int touchId = 0);
    /// The app loses or gains focus, is paused or resumed; one frame runs.
    void setFocus(bool hasFocus);
    void setPaused(bool paused);
    /// A player's press of a button, delivered in one frame; true when the button was usable.
    bool pressButton(Button& button);
    /// Selects all of a field's text and types `text` character by character (one change event
    /// per character) in one frame; true when the field was usable.
    bool typeInto(InputField& field, const std::string& text);
    /// Submits a field (end of editing); true when the field was usable.
    bool submit(InputField& field);
    /// Flips a toggle; true when it was usable.
    bool pressToggle(Toggle& toggle);
    /// Drags a slider to a value; true when it was usable.
    bool dragSlider(Slider& slider, float value);

    /// Where `tap(object)` would press, if it can.
    bool screenPointOf(const GameObject& object, Vector2& out) const;

private:
    Engine& m_engine;
    double m_delta;
};

} // namespace pirrowick::engine
