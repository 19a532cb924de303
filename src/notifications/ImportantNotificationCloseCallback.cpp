/*
 * Passes a popup's closing on to the handler set for it, then gives the optional click feedback.
 * The handler is used up by the first call, while the feedback is not tied to it and can run
 * again.
 */
#include "notifications/ImportantNotificationCloseCallback.hpp"

#include <utility>

#include "platform/Engine.hpp"
#include "platform/Scene.hpp"

namespace pirrowick {

void ImportantNotificationCloseCallback::onEnable() {
    m_feedback = engine().scene().findObjectOfType<SoundAndHapticFeedback>();
}

void ImportantNotificationCloseCallback::ExecuteCallback() {
    if (OnClose) {
        // Taken out before it runs: a close reported from inside it cannot report twice.
        std::function<void()> onClose = std::exchange(OnClose, nullptr);
        onClose();
    }
    if (AddSoundAndHapticToCallback && m_feedback) {
        m_feedback->PerformSoundAndHaptic();
    }
}

// Builds a fresh component rather than copying this one: the copy has no `OnClose` and finds its
// feedback in its own `onEnable`.
std::unique_ptr<engine::Component> ImportantNotificationCloseCallback::clone() const {
    auto copy = std::make_unique<ImportantNotificationCloseCallback>();
    copy->AddSoundAndHapticToCallback = AddSoundAndHapticToCallback;
    return copy;
}

} // namespace pirrowick
