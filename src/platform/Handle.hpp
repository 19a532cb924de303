#pragma once

#include "platform/Trackable.hpp"

#include <cassert>
#include <memory>
#include <type_traits>

namespace pirrowick::engine {

/// A reference to a scene object, transform or component that notices its destruction.
///
/// A handle never dangles: once its target is destroyed (at the end of the frame in which it was
/// asked to be), `get()` returns null and the handle compares equal to `nullptr`. Handles are
/// cheap to copy. Use them for every reference a component keeps to another scene node.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T& target) : m_anchor(target.lifeAnchor()), m_target(&target) {}
    Handle(T* target) {
        if (target != nullptr) {
            m_anchor = target->lifeAnchor();
            m_target = target;
        }
    }
    /// Converts a handle of a derived type.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    /// The target, or null when there is none or it has been destroyed.
    T* get() const { return (m_anchor && m_anchor->alive) ? m_target : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p != nullptr && "Handle: the target is missing or destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        m_anchor.reset();
        m_target = nullptr;
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<LifeAnchor> m_anchor;
    T* m_target = nullptr;
};

} // namespace pirrowick::engine
