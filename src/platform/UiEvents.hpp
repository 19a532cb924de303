#pragma once

#include "platform/Component.hpp"
#include "platform/Handle.hpp"

#include <string>
#include <vector>

namespace pirrowick::engine {

class Button;
class Component;
class InputField;
class Slider;
class Toggle;

/// The player's UI actions, queued by the front end (or the frame driver) and delivered in the
/// next frame's pointer-dispatch phase, right after pointer picking, in the order queued.
/// An action on a control that is gone or not usable by then is dropped.
class UiEvents final {
public:
    /// `delivered`, when given, is set to whether the action reached a usable control; it must
    /// stay valid until the next frame has run.
    void queuePress(Button& button, bool* delivered = nullptr);
    void queueToggle(Toggle& toggle, bool* delivered = nullptr);
    void queueSlider(Slider& slider, float value, bool* delivered = nullptr);
    /// Typing into a field; with `replace`, its text is cleared first (select all, then type).
    void queueType(InputField& field, std::string characters, bool replace, bool* delivered = nullptr);
    void queueSubmit(InputField& field, bool* delivered = nullptr);

    /// The dispatch step of `Engine::frame`.
    void dispatch();
    bool empty() const { return m_queue.empty(); }

private:
    enum class Kind { Press, Toggle, Slider, Type, Submit };
    struct Action {
        Kind kind;
        Handle<Component> target;
        std::string text;
        float value = 0.0f;
        bool replace = false;
        bool* delivered = nullptr;
    };

    std::vector<Action> m_queue;
    std::vector<Action> m_running;
};

} // namespace pirrowick::engine
