#pragma once

#include "platform/Handle.hpp"
#include "platform/Trackable.hpp"

#include <unordered_map>

namespace pirrowick::engine {

/// During `Scene::instantiate`: from each object, transform and component of the template to its
/// copy. Components use it in `remapReferences` so that references inside the template point
/// inside the copy; references to anything outside the template stay as they are.
class CloneMap final {
public:
    void add(const Trackable& original, Trackable& copy) { m_map[&original] = &copy; }

    template <class T> void remap(Handle<T>& handle) const {
        T* target = handle.get();
        if (target == nullptr) {
            return;
        }
        const auto it = m_map.find(static_cast<const Trackable*>(target));
        if (it != m_map.end()) {
            handle = Handle<T>(dynamic_cast<T*>(it->second));
        }
    }

private:
    std::unordered_map<const Trackable*, Trackable*> m_map;
};

} // namespace pirrowick::engine
