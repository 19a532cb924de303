#pragma once

#include "platform/Component.hpp"

namespace pirrowick {

/// A steady spinner: turns its element about the facing axis at `rotationSpeed` degrees per second
/// of real time (it goes on while game time is stopped).
class RotateUIElement final : public engine::Component {
public:
    float rotationSpeed = 100.0f;
    engine::Handle<engine::Transform> rectTransform;

protected:
    void start() override;
    void update() override;
};

} // namespace pirrowick
