#pragma once

#include "platform/Component.hpp"

namespace pirrowick {

/// The handler of the framework menu's play and back buttons: false when the player goes to the
/// puzzle, true when the menu is called back.
class PlayDisableMenu final : public engine::Component {
public:
    /// `SetMenu(enable)` on the current controller, when there is one.
    void EnableZentaGamesMenu(bool enable);
};

} // namespace pirrowick
