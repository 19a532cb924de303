#pragma once

#include "platform/Component.hpp"

#include <vector>

namespace pirrowick {

class Platform;

/// A group of map platforms, in path order.
class PlatformsController final : public engine::Component {
public:
    std::vector<engine::Handle<Platform>> childPlatforms;
};

} // namespace pirrowick
