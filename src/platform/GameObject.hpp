#pragma once

#include "platform/Component.hpp"
#include "platform/Trackable.hpp"
#include "platform/Transform.hpp"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace pirrowick::engine {

class Engine;
class Scene;

/// A named thing in the scene: an active flag, a `Transform` and components.
///
/// Objects are created through `Scene::createObject` (or `Scene::instantiate`), owned by the scene
/// and destroyed through `Scene::destroy`, which takes effect at the end of the frame. They are
/// not copyable; keep a `Handle<GameObject>` to refer to one.
class GameObject final : public Trackable {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& scene() const { return *m_scene; }
    Engine& engine() const;

    /// The object's own flag.
    bool activeSelf() const { return m_activeSelf; }
    /// Active itself and every ancestor is active: only then do its components run.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activating runs `awake` (first time) and `onEnable` of the components of every object that
    /// becomes active in the hierarchy; deactivating runs their `onDisable` and ends the tasks
    /// those objects own.
    void setActive(bool active);

    bool isDestroyPending() const { return m_destroyPending; }

    /// Adds a component constructed from `args`. Its `awake` (and `onEnable`) run at once when the
    /// object is active and no screen is being built, else when the build ends or the object is
    /// first activated.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "addComponent: T must derive from Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }

    /// The first component of type T (or derived from it), or null.
    template <class T> T* getComponent() const {
        for (const auto& c : m_components) {
            if (!c->m_destroyed) {
                if (auto* typed = dynamic_cast<T*>(c.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }

    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->m_destroyed) {
                out.push_back(typed);
            }
        }
        return out;
    }

    /// The first T on this object or a descendant (depth first); inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !m_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = getComponent<T>()) {
            return own;
        }
        for (Transform* c : m_transform.children()) {
            if (T* found = c->gameObject().getComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Every T on this object and its descendants, depth first.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }

    /// The first T on this object or an ancestor.
    template <class T> T* getComponentInParent() {
        for (Transform* t = &m_transform; t != nullptr; t = t->parent()) {
            if (T* found = t->gameObject().getComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Component;
    friend class Scene;
    friend class Screens;
    friend class Transform;

    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !m_activeInHierarchy) {
            return;
        }
        for (T* c : getComponents<T>()) {
            out.push_back(c);
        }
        for (Transform* c : m_transform.children()) {
            c->gameObject().collectInChildren(out, includeInactive);
        }
    }

    void attach(std::unique_ptr<Component> component);
    void onParentChanged();
    /// Recomputes `activeInHierarchy` down the subtree and runs the enable/disable handlers.
    void refreshActivation();

    Scene* m_scene;
    std::string m_name;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    bool m_destroyed = false;
    bool m_keptAcrossScreens = false;
};

} // namespace pirrowick::engine
