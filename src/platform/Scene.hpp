#pragma once

#include "platform/GameObject.hpp"
#include "platform/Ray.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pirrowick::engine {

class Camera;
class Collider;
class Engine;

/// The nearest collider along a ray.
struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.0f;
    Vector3 point{};
};

/// Owns every `GameObject` of the run and steps their components.
///
/// Creation is immediate (a new object can be found at once); components added during a frame
/// start in the next frame's start phase. Destruction is queued and applied at the end of the frame.
class Scene final {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *m_engine; }

    /// A new active object; a root unless a parent is given (it then keeps its local values).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// Copies `original` with its descendants and components under `parent` (a root when null).
    /// The copy keeps the names, active flags and local transforms; handles inside the template are
    /// remapped to the copies. Its components awake when the copy is complete.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);

    /// Queues the object with its descendants for destruction at the end of the frame.
    void destroy(GameObject& object);
    /// Queues one component for destruction at the end of the frame.
    void destroy(Component& component);

    /// The first active object with this name, or null (like the engine's usual `Find`).
    GameObject* find(std::string_view name) const;
    /// The first object with this name, inactive ones included, or null.
    GameObject* findIncludingInactive(std::string_view name) const;

    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& o : m_objects) {
            if (!o->m_destroyPending && (includeInactive || o->activeInHierarchy())) {
                if (T* c = o->getComponent<T>()) {
                    return c;
                }
            }
        }
        return nullptr;
    }

    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : m_objects) {
            if (!o->m_destroyPending && (includeInactive || o->activeInHierarchy())) {
                for (T* c : o->getComponents<T>()) {
                    out.push_back(c);
                }
            }
        }
        return out;
    }

    /// Calls `fn(T&)` for every T on active objects (all objects with `includeInactive`), in
    /// creation order, allocating nothing (the front end walks renderers this way each frame).
    template <class T, class F> void forEachComponent(F&& fn, bool includeInactive = false) const {
        for (const auto& o : m_objects) {
            if (o->m_destroyed || (!includeInactive && !o->activeInHierarchy())) {
                continue;
            }
            for (const auto& c : o->components()) {
                if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->m_destroyed) {
                    fn(*typed);
                }
            }
        }
    }

    /// Every live object in creation order (descendants included).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }
    std::vector<GameObject*> rootObjects() const;

    /// The camera that pointer picking and `FrameDriver::tap` use: the first active, enabled
    /// camera marked main, else the first active, enabled camera; null when there is none.
    Camera* mainCamera() const;

    /// The nearest enabled collider of an active object hit by the ray, if any.
    std::optional<RaycastHit> raycast(const Ray& ray) const;

    /// While a build is open (`BuildScope`), new components wait with `awake` and `onEnable`
    /// until the outermost build closes, so that the builder can set their fields first.
    void beginBuild() { ++m_buildDepth; }
    void endBuild();
    bool isBuilding() const { return m_buildDepth > 0; }

    // Frame phases, run by `Engine::frame`.
    void runStartPhase();
    void runFixedUpdate();
    void runUpdate();
    void dispatchPointerDown(GameObject& target);
    void dispatchApplicationFocus(bool hasFocus);
    void dispatchApplicationPause(bool paused);
    /// Applies every queued destruction (repeating while handlers queue more).
    void flushDestroyed();
    /// Queues the destruction of every root object not kept across screens.
    void destroyScreenObjects();
    /// Destroys everything now (engine shutdown).
    void destroyAll();

    std::size_t updatingComponentCount() const { return m_updateList.size(); }

private:
    friend class Component;
    friend class GameObject;

    void onComponentAttached(Component& component);
    void awakeComponent(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void markDestroyPending(GameObject& object);
    void onObjectDeactivated(GameObject& object);
    void destroyNow(const std::vector<GameObject*>& objects, const std::vector<Component*>& components);
    void compactLists();

    Engine* m_engine;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_pendingAwake;
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_updateList;
    std::vector<Collider*> m_colliders;
    std::vector<GameObject*> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    int m_buildDepth = 0;
    bool m_anyDestroyed = false;
    friend class Collider;
};

/// Opens a build on the scene for its lifetime: components added meanwhile awake when it ends.
class BuildScope final {
public:
    explicit BuildScope(Scene& scene) : m_scene(scene) { m_scene.beginBuild(); }
    ~BuildScope() { m_scene.endBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Scene& m_scene;
};

} // namespace pirrowick::engine
