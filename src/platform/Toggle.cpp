/*
 * Keeps an on/off value and tells listeners about real changes only; a press goes through the same
 * setter as code does.
 */
#include "platform/Toggle.hpp"

namespace pirrowick::engine {

void Toggle::setIsOn(bool on) {
    if (m_isOn == on) {
        return;
    }
    // Stored before the event is raised, so a listener that reads `isOn` sees the new value.
    m_isOn = on;
    m_onValueChanged.invoke(on);
}

bool Toggle::press() {
    if (!isUsable()) {
        return false;
    }
    setIsOn(!m_isOn);
    return true;
}

std::unique_ptr<Component> Toggle::clone() const {
    auto copy = std::make_unique<Toggle>();
    copy->setInteractable(interactable());
    copy->setEnabled(enabled());
    // Assigned directly to raise no event; listeners are not carried over to the copy.
    copy->m_isOn = m_isOn;
    return copy;
}

} // namespace pirrowick::engine
