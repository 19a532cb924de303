#pragma once

#include "platform/Component.hpp"

namespace pirrowick {

/// The level map's camera drag: a downward finger move raises the camera (up to `maxDistance`
/// above its rest height); with no finger down the view glides back in 0.5 s. The drag moves
/// `virtualCamera`, the return moves this object: the builder puts both on the same object.
class CameraScroller final : public engine::Component {
public:
    engine::Handle<engine::Transform> virtualCamera;
    engine::Handle<engine::Transform> player;
    float scrollSpeed = 0.5f;
    float maxDistance = 5.0f;
    float originalYPosition = 0.0f;
    bool isMovingBack = false;

protected:
    void start() override;
    void update() override;
};

} // namespace pirrowick
