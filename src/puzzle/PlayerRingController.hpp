#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"
#include "platform/TweenHandle.hpp"
#include "platform/Vector3.hpp"

#include <vector>

namespace pirrowick::engine {
class MeshRenderer;
}

namespace pirrowick {

/// The ring that hops along the level map, with small trailing pieces that follow it.
class PlayerRingController final : public engine::Component {
public:
    float rotationAmount = 1.0f;
    float jumpHeight = 1.0f;
    engine::Handle<engine::MeshRenderer> _renderer;
    engine::Handle<engine::GameObject> jumpFx;
    std::vector<engine::Handle<engine::GameObject>> obj; ///< trailing pieces

    /// The hop to `target` (world position): 0.2 s, then a 1 s jump with a half turn, a random
    /// colour, and the trailing pieces following 0.1 s apart.
    engine::Task MoveRingToNextlevel(engine::Vector3 target);
    /// Hops in `jump`'s rule: ceil(distance / (2 × jumpHeight)) hops.
    int hopsTo(engine::Vector3 from, engine::Vector3 to) const;

private:
    engine::Task followers(engine::Vector3 target);
    engine::TweenHandle jumpAndTurn(engine::Transform& piece, engine::Vector3 target);
};

} // namespace pirrowick
