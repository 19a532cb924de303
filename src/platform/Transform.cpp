/*
 * Computes world values by walking up the parent chain on each call, since only local values are
 * stored and there is no cache to invalidate. Points and vectors go up by scale, rotation, then
 * translation, and come down by the same steps reversed. The world setters convert into the
 * parent's space and write the local fields. Re-parenting and sibling moves edit the parent's
 * child list, which must agree with each child's `m_parent`.
 */
#include "platform/Transform.hpp"

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

#include <algorithm>
#include <cmath>

namespace pirrowick::engine {
namespace {

// An axis scaled to nothing cannot be inverted; it yields 0 here, which keeps infinities and NaN
// out of the local values.
float safeDivide(float v, float s) {
    return std::abs(s) > 1e-12f ? v / s : 0.0f;
}

} // namespace

Vector3 Transform::position() const {
    return m_parent ? m_parent->transformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(Vector3 world) {
    m_localPosition = m_parent ? m_parent->inverseTransformPoint(world) : world;
}

// The parent's rotation goes on the left because the local one is applied first. Normalizing at
// each level stops rounding errors from growing along a deep chain.
Quaternion Transform::rotation() const {
    return m_parent ? (m_parent->rotation() * m_localRotation).normalized() : m_localRotation;
}

void Transform::setRotation(Quaternion world) {
    // Solves parent * local = world for the local rotation, hence the inverse on the left.
    m_localRotation = m_parent ? (m_parent->rotation().inverse() * world).normalized() : world.normalized();
}

Vector3 Transform::lossyScale() const {
    return m_parent ? m_parent->lossyScale().scaled(m_localScale) : m_localScale;
}

Vector3 Transform::transformPoint(Vector3 local) const {
    // With scale 2, no rotation and position (5, 0, 0), the local point (1, 0, 0) becomes (2, 0,
    // 0) and then (7, 0, 0) in the parent's space.
    const Vector3 inParent = m_localRotation * local.scaled(m_localScale) + m_localPosition;
    return m_parent ? m_parent->transformPoint(inParent) : inParent;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    // The outermost ancestor is undone first, by recursion, and this transform last. In the
    // example of `transformPoint`, 7 - 5 = 2 and 2 / 2 gives back 1.
    const Vector3 inParent = m_parent ? m_parent->inverseTransformPoint(world) : world;
    const Vector3 r = m_localRotation.inverse() * (inParent - m_localPosition);
    return {safeDivide(r.x, m_localScale.x), safeDivide(r.y, m_localScale.y),
            safeDivide(r.z, m_localScale.z)};
}

Vector3 Transform::transformVector(Vector3 local) const {
    const Vector3 inParent = m_localRotation * local.scaled(m_localScale);
    return m_parent ? m_parent->transformVector(inParent) : inParent;
}

Vector3 Transform::inverseTransformVector(Vector3 world) const {
    const Vector3 inParent = m_parent ? m_parent->inverseTransformVector(world) : world;
    const Vector3 r = m_localRotation.inverse() * inParent;
    return {safeDivide(r.x, m_localScale.x), safeDivide(r.y, m_localScale.y),
            safeDivide(r.z, m_localScale.z)};
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent != nullptr) {
        t = t->m_parent;
    }
    return *t;
}

// The walk starts at this transform itself, so a transform counts as its own child; `setParent`
// relies on that to refuse self-parenting.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::detachFromParent() {
    if (m_parent != nullptr) {
        std::erase(m_parent->m_children, this);
        m_parent = nullptr;
    }
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent) {
        return;
    }
    // A cycle in the parent chain would make the upward walks here endless, so this test must come
    // before anything is changed.
    if (newParent != nullptr && newParent->isChildOf(*this)) {
        Log::error("Transform: cannot parent '" + m_gameObject->name() + "' under its own descendant");
        return;
    }
    // The world values have to be read while the old parent is still linked; after the detach they
    // would be computed from the wrong chain.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    detachFromParent();
    m_parent = newParent;
    if (newParent != nullptr) {
        newParent->m_children.push_back(this);
    }
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // A world scale of 2 under a parent of world scale 4 needs a local scale of 0.5. Rotation
        // between the two is not considered, so the result is exact only when the axes line up.
        const Vector3 parentScale = m_parent ? m_parent->lossyScale() : Vector3::one();
        m_localScale = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                        safeDivide(worldScale.z, parentScale.z)};
    }
    // Called last, when the links and the local values are already in their final state.
    m_gameObject->onParentChanged();
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins, and the search does not come back to try a later
        // sibling of the same name if the rest of the path fails below it.
        for (const Transform* c : current->m_children) {
            if (c->m_gameObject->name() == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        // For "circle/number" the first round matches "circle" and leaves "number"; without a
        // slash the path becomes empty and the loop ends.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves the starting transform and gives null rather than the transform
    // itself.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::siblingIndex() const {
    if (m_parent == nullptr) {
        return 0;
    }
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (m_parent == nullptr) {
        return;
    }
    auto& s = m_parent->m_children;
    std::erase(s, this);
    // The index counts positions after the removal: moving A to 1 in A, B, C first leaves B, C and
    // then gives B, A, C. Out-of-range values are clamped to the ends.
    const auto clamped = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

void Transform::setAsLastSibling() {
    if (m_parent != nullptr) {
        // The size is one more than the last valid position once this child is taken out; the
        // clamp in `setSiblingIndex` brings it down.
        setSiblingIndex(static_cast<int>(m_parent->m_children.size()));
    }
}

} // namespace pirrowick::engine
