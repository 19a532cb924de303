#pragma once

#include "platform/Event.hpp"
#include "platform/Selectable.hpp"

namespace pirrowick::engine {

/// A push button: a press raises `onClick` (handlers bound by the screen builder).
class Button final : public Selectable {
public:
    Event<>& onClick() { return m_onClick; }

    /// A player's press: raises `onClick` when the button is usable; returns whether it did.
    /// The front end and the frame driver deliver presses through `UiEvents`.
    bool press();

    /// Copies keep their settings; handlers are not copied (they are bound per object).
    std::unique_ptr<Component> clone() const override;

private:
    Event<> m_onClick;
};

} // namespace pirrowick::engine
