#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"
#include "platform/Vector3.hpp"

namespace pirrowick {

/// A looping shine on a screen element: from nothing it grows to `maxScale` times its size, shrinks
/// back to nothing, rests `delayBetweenLoops`, and again, forever. Runs on real time, so it goes on
/// while game time is stopped.
class ShineEffect final : public engine::Component {
public:
    float growDuration = 0.3f;
    float shrinkDuration = 0.3f;
    float maxScale = 1.5f;
    float delayBetweenLoops = 0.5f;
    engine::Handle<engine::Transform> rectTransform; ///< taken at start
    engine::Vector3 originalScale{1.0f, 1.0f, 1.0f}; ///< taken at start

protected:
    void start() override;

private:
    engine::Task shine();
};

} // namespace pirrowick
