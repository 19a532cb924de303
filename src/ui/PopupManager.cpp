/*
 * Fills one shared set of scene objects with a message and routes button presses to that message's
 * callbacks. ShowPopup first clears what the last message left, then switches on just the parts
 * its type needs, and counts the display. The Action_ methods all go through press, which uses
 * m_showing to drop late presses and m_displays to notice that a callback has put up another
 * message.
 */
#include "ui/PopupManager.hpp"

#include <exception>
#include <utility>

#include "backend/ZentaGamesConstants.hpp"
#include "platform/AppServices.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace pirrowick {

namespace {

constexpr const char* kStoreAddressPrefix = "market://details?id=";

// Skips a handle that tests false, so a scene that lacks some of the objects can still show the
// rest.
void setActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

} // namespace

void PopupManager::ShowPopup(PopupType type, const std::string& TITLE, const std::string& BODY, Callback OK,
                             Callback NO, Callback LATER, Callback CLOSE, Callback RATE_IT, IconStyle iconStyle) {
    // Must run before the switch below, which turns parts on and none off; a Rating shown after an
    // Info would otherwise keep the body and OK.
    DisableAllAssets();
    // Events add up their handlers, so the old ones go before the new ones are set. Handlers added
    // from outside through the OnButton accessors are dropped here too.
    FlushDelegates();
    SetDelegates(std::move(OK), std::move(NO), std::move(LATER), std::move(CLOSE), std::move(RATE_IT));

    setActive(POPUP_TITLE_OBJECT, true);
    if (POPUP_TITLE) {
        POPUP_TITLE->setText(TITLE);
    }
    switch (type) {
    case PopupType::Rating:
        setActive(RATING, true);
        setActive(BUTTON_LATER, true);
        setActive(BUTTON_RATE_IT, true);
        break;
    case PopupType::Info:
    case PopupType::Question:
        setActive(POPUP_BODY_OBJECT, true);
        if (POPUP_BODY) {
            POPUP_BODY->setText(BODY);
        }
        setActive(BUTTON_OK, true);
        setActive(type == PopupType::Info ? BUTTON_CLOSE : BUTTON_NO, true);
        break;
    default:
        break; // the title alone
    }
    SetIcon(iconStyle);

    ++m_displays;
    m_showing = true;
    if (animationManager) {
        animationManager->show();
    }
}

void PopupManager::DisableAllAssets() {
    for (const auto* object : {&BUTTON_OK, &BUTTON_NO, &BUTTON_LATER, &BUTTON_CLOSE, &BUTTON_RATE_IT, &ICON_PANEL, &RATING}) {
        setActive(*object, false);
    }
    if (RATING_SLIDER) {
        RATING_SLIDER->setValue(0.0f);
    }
    setActive(POPUP_TITLE_OBJECT, false);
    setActive(POPUP_BODY_OBJECT, false);
}

void PopupManager::FlushDelegates() {
    for (engine::Event<>* event : {&m_onButtonOK, &m_onButtonNO, &m_onButtonLATER, &m_onButtonCLOSE, &m_onButtonRATE_IT}) {
        event->clear();
    }
}

void PopupManager::SetDelegates(Callback OK, Callback NO, Callback LATER, Callback CLOSE, Callback RATE_IT) {
    const std::pair<engine::Event<>*, Callback*> pairs[] = {{&m_onButtonOK, &OK},
                                                           {&m_onButtonNO, &NO},
                                                           {&m_onButtonLATER, &LATER},
                                                           {&m_onButtonCLOSE, &CLOSE},
                                                           {&m_onButtonRATE_IT, &RATE_IT}};
    for (const auto& [event, callback] : pairs) {
        // An empty std::function throws when called, so a null callback is not registered at all.
        if (*callback) {
            event->add(std::move(*callback));
        }
    }
}

void PopupManager::SetIcon(IconStyle iconStyle) {
    // The faces are switched off here because DisableAllAssets hides just the panel around them.
    for (const auto* object : {&ICON_PANEL, &ICON_CONFUSED, &ICON_HAPPY, &ICON_SAD}) {
        setActive(*object, false);
    }
    const engine::Handle<engine::GameObject>* icon = nullptr;
    switch (iconStyle) {
    case IconStyle::HAPPY:
        icon = &ICON_HAPPY;
        break;
    case IconStyle::CONFUSED:
        icon = &ICON_CONFUSED;
        break;
    case IconStyle::SAD:
        icon = &ICON_SAD;
        break;
    default:
        return; // no icon
    }
    setActive(ICON_PANEL, true);
    setActive(*icon, true);
}

void PopupManager::press(engine::Event<>& callbacks, bool openStore) {
    if (!m_showing) {
        return; // a press on a popup that is closing: its message has been answered already
    }
    // Remembered before the callbacks run. If this is display 4 and a callback calls ShowPopup,
    // the count becomes 5 and the popup is left up with m_showing still true.
    const std::uint64_t display = m_displays;
    callbacks.invoke();
    // Comes before the display check, so a callback that shows a new message does not cancel the
    // store link.
    if (openStore) {
        LinkUserToStore();
    }
    if (m_displays != display) {
        return; // a callback put up a new message: it must stay
    }
    m_showing = false;
    if (animationManager) {
        animationManager->hide();
    }
}

void PopupManager::Action_OK() { press(m_onButtonOK); }
void PopupManager::Action_NO() { press(m_onButtonNO); }
void PopupManager::Action_LATER() { press(m_onButtonLATER); }
void PopupManager::Action_CLOSE() { press(m_onButtonCLOSE); }
void PopupManager::Action_RATE_IT() { press(m_onButtonRATE_IT, true); }

void PopupManager::LinkUserToStore() {
    // An exception that escaped from here would leave press before it hides the popup.
    try {
        engine().app().openUrl(kStoreAddressPrefix + ZentaGamesConstants::IDENTIFIER());
    } catch (const std::exception& e) {
        engine::Log::debug("Something went wrong with the link to store function:");
        engine::Log::error(e.what());
    } catch (...) {
        engine::Log::debug("Something went wrong with the link to store function:");
        engine::Log::error("unknown exception");
    }
}

bool PopupManager::isShowing() const { return m_showing; }

} // namespace pirrowick
