#pragma once

#include "platform/Component.hpp"

namespace pirrowick {

/// Stretches its screen element over a given parent at start: re-parents it, copies the parent's
/// position and rotation, anchors (0, 0) to (1, 1), no extra size.
class fillParent final : public engine::Component {
public:
    engine::Handle<engine::GameObject> parentToSet; ///< set in the scene

protected:
    void start() override;
};

} // namespace pirrowick
