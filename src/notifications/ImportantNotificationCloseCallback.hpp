#pragma once

#include <functional>
#include <memory>

#include "platform/Component.hpp"
#include "platform/Handle.hpp"
#include "puzzle/SoundAndHapticFeedback.hpp"

namespace pirrowick {

/// Sits on each important-notification popup and reports its closing, once. Bound in the scene to
/// the popup's close control (`ExecuteCallback`). The scene's click feedback is looked up whenever
/// the component becomes active.
class ImportantNotificationCloseCallback final : public engine::Component {
public:
    /// Set for each popup by the notification screen; cleared once it has run.
    std::function<void()> OnClose;
    /// Whether closing also gives the click sound and vibration.
    bool AddSoundAndHapticToCallback = true;

    /// Runs `OnClose` if set, clearing it first so that a popup reports its closing once; then the
    /// click feedback, when asked for and the scene has it.
    void ExecuteCallback();

    std::unique_ptr<engine::Component> clone() const override;

protected:
    void onEnable() override;

private:
    engine::Handle<SoundAndHapticFeedback> m_feedback;
};

} // namespace pirrowick
