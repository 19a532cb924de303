/*
 * Switches between menu and puzzle through SetMenu(), which updates the small elements, the
 * listeners and MenuEnabled in that order. MenuEnabled and the event are static, so they outlast a
 * controller and keep their state until the next switch or resetStatics().
 */
#include "puzzle/GameuUIController.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/GameObject.hpp"
#include "platform/PanelAnimator.hpp"
#include "platform/TaskWaits.hpp"

namespace pirrowick {

namespace {

constexpr float kDebugLoaderSec = 5.0f;

// Built on first use, so that a listener can register no matter which static is initialised first.
engine::Event<bool>& menuEvent() {
    static engine::Event<bool> event = [] {
        engine::Event<bool> e;
        e.add([](bool) {});
        return e;
    }();
    return event;
}

} // namespace

bool GameuUIController::MenuEnabled = true;
GameuUIController* GameuUIController::instance = nullptr;

engine::Event<bool>& GameuUIController::OnMenuEnabled() { return menuEvent(); }

void GameuUIController::resetStatics() {
    MenuEnabled = true;
    instance = nullptr;
    menuEvent().clear();
    menuEvent().add([](bool) {});
}

void GameuUIController::awake() {
    if (instance == nullptr) {
        instance = this;
    }
}

void GameuUIController::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void GameuUIController::SetMenu(bool enabled) {
    for (const engine::Handle<engine::GameObject>& element : smallMenuElements) {
        if (element) {
            element->setActive(enabled);
        }
    }
    // Listeners run while MenuEnabled still holds the old value, so a handler must go by its
    // argument.
    OnMenuEnabled().invoke(enabled);
    MenuEnabled = enabled;
}

void GameuUIController::GoNextLevelDebug() { startTask(goNextLevelDebug()); }

engine::Task GameuUIController::goNextLevelDebug() {
    if (solidLoader) {
        solidLoader->show();
    }
    SetMenu(false);
    co_await engine::WaitSeconds(kDebugLoaderSec);
    if (solidLoader) {
        solidLoader->hide();
    }
    SetMenu(true);
}

} // namespace pirrowick
