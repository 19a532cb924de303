#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"

namespace pirrowick {

/// On a platform decoration: 3 s after it is created, its authored animation (a component on the
/// decoration, off until then) is switched on.
class BlastObjectAnimations final : public engine::Component {
public:
    engine::Handle<engine::Component> authoredAnimation; ///< set in the scene

protected:
    void awake() override;

private:
    engine::Task enableLater();
};

} // namespace pirrowick
