#pragma once

#include "platform/Quaternion.hpp"
#include "platform/Trackable.hpp"
#include "platform/Vector3.hpp"

#include <string_view>
#include <vector>

namespace pirrowick::engine {

class GameObject;

/// Position, rotation and scale of a `GameObject` within the hierarchy.
///
/// Local values are relative to the parent; world values are computed through the parent chain.
/// Every object has exactly one transform, owned by the object (`GameObject::transform()`).
class Transform final : public Trackable {
public:
    explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
    Transform(const Transform&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }

    Vector3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vector3 p) { m_localPosition = p; }
    Quaternion localRotation() const { return m_localRotation; }
    void setLocalRotation(Quaternion q) { m_localRotation = q.normalized(); }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { m_localRotation = Quaternion::euler(degrees); }
    Vector3 localScale() const { return m_localScale; }
    void setLocalScale(Vector3 s) { m_localScale = s; }

    Vector3 position() const;
    void setPosition(Vector3 world);
    Quaternion rotation() const;
    void setRotation(Quaternion world);
    /// World rotation as Euler degrees, each 0..360.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    /// World scale, ignoring the skew that rotated non-uniform parents would add.
    Vector3 lossyScale() const;

    /// Turns by Euler degrees about the transform's own axes (z, then x, then y).
    void rotate(Vector3 eulerDegrees) { setLocalRotation(m_localRotation * Quaternion::euler(eulerDegrees)); }
    /// Moves by a world-space offset.
    void translate(Vector3 worldOffset) { setPosition(position() + worldOffset); }

    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    /// Local point to world point, and back.
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    /// Local vector (direction times scale) to world, and back; no translation.
    Vector3 transformVector(Vector3 local) const;
    Vector3 inverseTransformVector(Vector3 world) const;

    Transform* parent() const { return m_parent; }
    /// The top of this transform's hierarchy (itself when it has no parent).
    Transform& root();
    /// Re-parents; `nullptr` makes it a root. With `worldPositionStays` the world position,
    /// rotation and (as far as possible) scale are kept; otherwise the local values are.
    /// Making a transform a child of itself or of one of its descendants is refused with an error.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    bool isChildOf(const Transform& ancestor) const;

    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform& child(int index) const { return *m_children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return m_children; }
    /// A descendant by a "/"-separated path of names ("circle/number"), inactive ones included;
    /// null when there is none.
    Transform* find(std::string_view path) const;

    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

private:
    friend class GameObject;
    friend class Scene;

    void detachFromParent();

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale = Vector3::one();
};

} // namespace pirrowick::engine
