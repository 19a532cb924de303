#pragma once

#include "platform/Event.hpp"
#include "platform/Selectable.hpp"

namespace pirrowick::engine {

/// An on/off switch; `onValueChanged` is raised with the new value after it changed.
class Toggle final : public Selectable {
public:
    bool isOn() const { return m_isOn; }
    /// Sets the value; raises `onValueChanged` when it changed.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { m_isOn = on; }
    Event<bool>& onValueChanged() { return m_onValueChanged; }

    /// A player's press: flips the value when usable; returns whether it did.
    bool press();

    std::unique_ptr<Component> clone() const override;

private:
    bool m_isOn = false;
    Event<bool> m_onValueChanged;
};

} // namespace pirrowick::engine
