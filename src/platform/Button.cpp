/*
 * Lets a press reach the click event only while `isUsable` holds, and builds copies from a fresh
 * button.
 */
#include "platform/Button.hpp"

namespace pirrowick::engine {

bool Button::press() {
    if (!isUsable()) {
        return false;
    }
    m_onClick.invoke();
    return true;
}

std::unique_ptr<Component> Button::clone() const {
    auto copy = std::make_unique<Button>();
    copy->setInteractable(interactable());
    copy->setEnabled(enabled());
    return copy;
}

} // namespace pirrowick::engine
