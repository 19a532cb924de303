#pragma once

#include "platform/Vector3.hpp"

namespace pirrowick::engine {

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vector3 origin{};
    Vector3 direction = Vector3::forward();

    Vector3 pointAt(float distance) const { return origin + direction * distance; }
};

} // namespace pirrowick::engine
