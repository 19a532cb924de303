#pragma once

#include "platform/Component.hpp"
#include "platform/Ray.hpp"

#include <optional>

namespace pirrowick::engine {

/// A shape that pointer picking can hit. Switch one off with `setEnabled(false)`; colliders of
/// inactive objects are never hit.
class Collider : public Component {
public:
    /// Distance along the ray (whose direction is a unit vector) to the nearest hit, if any.
    virtual std::optional<float> raycast(const Ray& worldRay) const = 0;
    /// The shape's centre in world space (where a tap on it is aimed).
    virtual Vector3 worldCenter() const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
};

} // namespace pirrowick::engine
