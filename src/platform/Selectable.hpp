#pragma once

#include "platform/Component.hpp"

namespace pirrowick::engine {

/// A UI control the player can use (button, toggle, slider, input field).
class Selectable : public Component {
public:
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable) { m_interactable = interactable; }
    /// The player can use it now: interactable, enabled, active in the hierarchy and not locked
    /// by a `CanvasGroup` above it.
    bool isUsable() const;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

private:
    bool m_interactable = true;
};

} // namespace pirrowick::engine
