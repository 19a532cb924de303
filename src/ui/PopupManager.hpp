#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/GameObject.hpp"
#include "platform/Handle.hpp"
#include "platform/PanelAnimator.hpp"
#include "platform/Slider.hpp"
#include "platform/Text.hpp"
#include "ui/IconStyle.hpp"
#include "ui/PopupType.hpp"

namespace pirrowick {

/// The single modal message box of a screen: one message at a time, no queue.
///
/// `ShowPopup` replaces whatever is showing (title, body, buttons, icon and callbacks) and plays the
/// show animation. A button press runs that button's callbacks and then hides the popup, unless a
/// callback has shown a new popup meanwhile: the new message stays up. Presses that arrive while the
/// popup is hidden or hiding do nothing, so a callback never runs twice for one message.
///
/// The references below are set in the scene, and the five buttons' click handlers are bound to
/// `Action_OK` ... `Action_RATE_IT` there. Main thread only.
class PopupManager final : public engine::Component {
public:
    using Callback = std::function<void()>;

    engine::Handle<engine::GameObject> BUTTON_OK;
    engine::Handle<engine::GameObject> BUTTON_NO;
    engine::Handle<engine::GameObject> BUTTON_LATER;
    engine::Handle<engine::GameObject> BUTTON_CLOSE;
    engine::Handle<engine::GameObject> BUTTON_RATE_IT;
    engine::Handle<engine::GameObject> ICON_HAPPY;
    engine::Handle<engine::GameObject> ICON_CONFUSED;
    engine::Handle<engine::GameObject> ICON_SAD;
    engine::Handle<engine::GameObject> ICON_PANEL;
    /// Star slider of the rating popup; reset to 0 at every display, never read.
    engine::Handle<engine::Slider> RATING_SLIDER;
    /// Shows and hides the popup panel.
    engine::Handle<engine::PanelAnimator> animationManager;
    engine::Handle<engine::GameObject> RATING;
    engine::Handle<engine::GameObject> POPUP_TITLE_OBJECT;
    engine::Handle<engine::Text> POPUP_TITLE;
    engine::Handle<engine::GameObject> POPUP_BODY_OBJECT;
    engine::Handle<engine::Text> POPUP_BODY;

    /// Shows a message. Any callback may be null; each given one is registered, but only the
    /// buttons of `type` can fire it. `BODY` is not shown for `Rating`.
    void ShowPopup(PopupType type, const std::string& TITLE, const std::string& BODY, Callback OK, Callback NO,
                   Callback LATER, Callback CLOSE, Callback RATE_IT, IconStyle iconStyle);

    /// Click handlers of the five buttons.
    void Action_OK();
    void Action_NO();
    void Action_LATER();
    void Action_CLOSE();
    /// Runs the RATE IT callbacks, opens the game's store page whatever they do, then hides.
    void Action_RATE_IT();

    /// Opens "market://details?id=" followed by the app's package identifier. A failure is logged.
    void LinkUserToStore();

    /// The callbacks of the message showing (add and remove handlers here).
    engine::Event<>& OnButtonOK() { return m_onButtonOK; }
    engine::Event<>& OnButtonNO() { return m_onButtonNO; }
    engine::Event<>& OnButtonLATER() { return m_onButtonLATER; }
    engine::Event<>& OnButtonCLOSE() { return m_onButtonCLOSE; }
    engine::Event<>& OnButtonRATE_IT() { return m_onButtonRATE_IT; }

    /// A message is showing (and not being closed).
    bool isShowing() const;

private:
    void DisableAllAssets();
    void FlushDelegates();
    void SetDelegates(Callback OK, Callback NO, Callback LATER, Callback CLOSE, Callback RATE_IT);
    void SetIcon(IconStyle iconStyle);
    /// Runs `callbacks` for the message showing, then hides it unless a callback showed another.
    void press(engine::Event<>& callbacks, bool openStore = false);

    engine::Event<> m_onButtonOK;
    engine::Event<> m_onButtonNO;
    engine::Event<> m_onButtonLATER;
    engine::Event<> m_onButtonCLOSE;
    engine::Event<> m_onButtonRATE_IT;
    /// Counts displays, so a press can tell whether its callbacks showed a new message.
    std::uint64_t m_displays = 0;
    bool m_showing = false;
};

} // namespace pirrowick
