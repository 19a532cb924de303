#pragma once

#include <memory>

namespace pirrowick::engine {

/// Shared between a scene node and every handle to it; cleared when the node is destroyed.
struct LifeAnchor {
    bool alive = true;
};

/// Base of everything a `Handle` can point at (objects, transforms, components).
/// Not copyable: a copy would share the original's identity.
class Trackable {
public:
    Trackable() : m_anchor(std::make_shared<LifeAnchor>()) {}
    virtual ~Trackable() { m_anchor->alive = false; }
    Trackable(const Trackable&) : m_anchor(std::make_shared<LifeAnchor>()) {}
    Trackable& operator=(const Trackable&) = delete;

    const std::shared_ptr<LifeAnchor>& lifeAnchor() const { return m_anchor; }

private:
    std::shared_ptr<LifeAnchor> m_anchor;
};

} // namespace pirrowick::engine
