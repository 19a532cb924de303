#pragma once

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Task.hpp"

#include <vector>

namespace pirrowick::engine {
class PanelAnimator;
}

namespace pirrowick {

/// The switch between the framework menu and the puzzle: shows or hides the menu's small elements,
/// tells listeners, and keeps the process-wide `MenuEnabled` that the poles check before any tap.
class GameuUIController final : public engine::Component {
public:
    /// Raised on every switch with the new state; starts with an empty handler.
    static engine::Event<bool>& OnMenuEnabled();
    /// The menu is up: true when the program starts.
    static bool MenuEnabled;
    /// The first controller created; later ones do not replace it.
    static GameuUIController* instance;

    engine::Handle<engine::PanelAnimator> solidLoader;          ///< full-screen loading panel
    std::vector<engine::Handle<engine::GameObject>> smallMenuElements;

    void SetMenu(bool enabled);
    /// Debug button: loader on and menu off for 5 s, then back.
    void GoNextLevelDebug();

    /// Back to the program-start state (menu up, no controller, one empty handler): for tests and
    /// tools that run several engines in one process.
    static void resetStatics();

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Task goNextLevelDebug();
};

} // namespace pirrowick
