/*
 * Passes the menu switch on to the current `GameuUIController`, and does nothing while there is
 * none.
 */
#include "puzzle/PlayDisableMenu.hpp"

#include "puzzle/GameuUIController.hpp"

namespace pirrowick {

void PlayDisableMenu::EnableZentaGamesMenu(bool enable) {
    if (GameuUIController::instance != nullptr) {
        GameuUIController::instance->SetMenu(enable);
    }
}

} // namespace pirrowick
