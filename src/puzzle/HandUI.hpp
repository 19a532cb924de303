#pragma once

#include "platform/Component.hpp"
#include "platform/Vector2.hpp"

#include <string>

namespace pirrowick::engine {
class Image;
}

namespace pirrowick {

/// A hand cursor that follows the pointer and shows a pressed hand while it is down.
class HandUI final : public engine::Component {
public:
    engine::Handle<engine::Transform> handTransform; ///< the first child, taken at start
    engine::Handle<engine::Image> hand;              ///< that child's image
    engine::Vector2 offset{};                        ///< from the pointer (set in the scene)
    std::string idle, click;                         ///< the two pictures (set in the scene)

protected:
    void start() override;
    void update() override;
};

} // namespace pirrowick
