/*
 * Keeps the objects in creation order and moves their components through awake, enable, start,
 * update and destroy. An awakened component waits in m_pendingStart until runStartPhase finds it
 * active, then joins m_updateList, which the update passes walk. The lists hold raw pointers into
 * objects owned by m_objects, so destruction only sets flags and queues until flushDestroyed,
 * which purges the lists before it frees memory. Handlers may create, attach or destroy while a
 * pass runs, which is why the loops use indices, fixed counts or swapped-out lists.
 */
#include "platform/Scene.hpp"

#include "platform/Camera.hpp"
#include "platform/CloneMap.hpp"
#include "platform/Collider.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

#include <algorithm>

namespace pirrowick::engine {

Scene::Scene(Engine& engine) : m_engine(&engine) {}

// Teardown still calls component handlers and the engine's tasks and delayed calls, so the engine
// must be usable until the scene is gone.
Scene::~Scene() {
    destroyAll();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // The reference outlives later growth of m_objects, because the vector holds pointers and the
    // objects themselves do not move.
    GameObject& o = *m_objects.back();
    if (parent != nullptr) {
        o.transform().setParent(parent, false);
    }
    return o;
}

namespace {

// Lists the subtree in pre-order, root first. instantiate and destroyNow rely on a parent coming
// before its children.
void collectSubtree(const GameObject& root, std::vector<const GameObject*>& out) {
    out.push_back(&root);
    for (const Transform* c : root.transform().children()) {
        collectSubtree(c->gameObject(), out);
    }
}

} // namespace

// Works in passes: bare copies, hierarchy, components, references, then activity. The build scope
// holds back awake until the function returns, so no handler sees a half-built copy.
GameObject& Scene::instantiate(const GameObject& original, Transform* parent) {
    BuildScope build(*this);
    std::vector<const GameObject*> originals;
    // The list is complete before any copy exists, so instantiating under a parent inside the
    // original does not copy the copies.
    collectSubtree(original, originals);

    CloneMap map;
    std::vector<GameObject*> copies;
    copies.reserve(originals.size());
    for (const GameObject* o : originals) {
        m_objects.push_back(std::make_unique<GameObject>(*this, o->name()));
        GameObject& copy = *m_objects.back();
        copy.m_activeSelf = o->m_activeSelf;
        // Stays inactive until the last loop, when the parents of the copies are known.
        copy.m_activeInHierarchy = false;
        copy.m_transform.m_localPosition = o->m_transform.m_localPosition;
        copy.m_transform.m_localRotation = o->m_transform.m_localRotation;
        copy.m_transform.m_localScale = o->m_transform.m_localScale;
        map.add(*o, copy);
        map.add(o->transform(), copy.transform());
        copies.push_back(&copy);
    }
    // Rebuild the hierarchy inside the copy (children keep their order), then hang it under parent.
    for (std::size_t i = 1; i < originals.size(); ++i) {
        // Index 0 is skipped because the root's parent lies outside the subtree; for the others,
        // pre-order guarantees that the parent is in the list. Appending in that order also keeps
        // siblings in sequence.
        const Transform* originalParent = originals[i]->transform().parent();
        const auto at = std::find(originals.begin(), originals.end(), &originalParent->gameObject());
        GameObject* copyParent = copies[static_cast<std::size_t>(at - originals.begin())];
        copies[i]->m_transform.m_parent = &copyParent->m_transform;
        copyParent->m_transform.m_children.push_back(&copies[i]->m_transform);
    }
    GameObject& root = *copies.front();
    if (parent != nullptr) {
        root.m_transform.m_parent = parent;
        parent->m_children.push_back(&root.m_transform);
    }

    std::vector<Component*> cloned;
    for (std::size_t i = 0; i < originals.size(); ++i) {
        for (const auto& c : originals[i]->components()) {
            if (c->m_destroyed) {
                continue;
            }
            std::unique_ptr<Component> copy = c->clone();
            // A component whose clone() gives null is left out of the copy.
            if (!copy) {
                continue;
            }
            map.add(*c, *copy);
            cloned.push_back(copy.get());
            copies[i]->attach(std::move(copy));
        }
    }
    // A separate pass, because a component may refer to one that is cloned after it; by now the
    // map holds them all.
    for (Component* c : cloned) {
        c->remapReferences(map);
    }
    // Activity is settled top-down (copies are in pre-order) now that the hierarchy is in place.
    for (GameObject* copy : copies) {
        // For an object switched on under an inactive parent the result is false, and its own
        // children then read that settled value.
        const Transform* p = copy->transform().parent();
        copy->m_activeInHierarchy =
            copy->m_activeSelf && (p == nullptr || p->gameObject().m_activeInHierarchy);
    }
    return root;
}

// Flags the whole subtree at once, so lookups by name or type skip it from now on although the
// memory stays until the flush.
void Scene::markDestroyPending(GameObject& object) {
    object.m_destroyPending = true;
    for (Component* c : object.getComponents<Component>()) {
        c->m_destroyPending = true;
    }
    for (Transform* child : object.transform().children()) {
        markDestroyPending(child->gameObject());
    }
}

void Scene::destroy(GameObject& object) {
    // Repeated calls, or a call on a child of an object already marked, add nothing to the queue.
    // A child destroyed before its parent leaves both queued, which flushDestroyed sorts out.
    if (object.m_destroyPending) {
        return;
    }
    markDestroyPending(object);
    m_destroyQueue.push_back(&object);
}

void Scene::destroy(Component& component) {
    if (component.m_destroyPending) {
        return;
    }
    component.m_destroyPending = true;
    m_componentDestroyQueue.push_back(&component);
}

GameObject* Scene::find(std::string_view name) const {
    for (const auto& o : m_objects) {
        if (o->activeInHierarchy() && !o->m_destroyPending && o->name() == name) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* Scene::findIncludingInactive(std::string_view name) const {
    for (const auto& o : m_objects) {
        if (!o->m_destroyPending && o->name() == name) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : m_objects) {
        if (o->transform().parent() == nullptr) {
            out.push_back(o.get());
        }
    }
    return out;
}

Camera* Scene::mainCamera() const {
    Camera* fallback = nullptr;
    for (const auto& o : m_objects) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        for (Camera* c : o->getComponents<Camera>()) {
            if (c->isActiveAndEnabled()) {
                if (c->isMain()) {
                    return c;
                }
                // Remembers the first usable camera but keeps looking, since a later one may be
                // marked main.
                if (fallback == nullptr) {
                    fallback = c;
                }
            }
        }
    }
    return fallback;
}

std::optional<RaycastHit> Scene::raycast(const Ray& ray) const {
    std::optional<RaycastHit> best;
    for (Collider* c : m_colliders) {
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        // The strict comparison lets the collider that awoke first win when two distances are
        // equal.
        if (const std::optional<float> d = c->raycast(ray); d && (!best || *d < best->distance)) {
            best = RaycastHit{c, *d, ray.pointAt(*d)};
        }
    }
    return best;
}

// Three cases: during a build the component waits for endBuild, on an active object it awakes now,
// and on an inactive object nothing happens here.
void Scene::onComponentAttached(Component& component) {
    if (isBuilding()) {
        m_pendingAwake.push_back(&component);
        return;
    }
    if (component.gameObject().activeInHierarchy()) {
        awakeComponent(component);
    }
}

void Scene::endBuild() {
    if (m_buildDepth == 0) {
        Log::error("Scene: endBuild without beginBuild");
        return;
    }
    // Only the outermost build awakes anything: an instantiate inside another BuildScope takes the
    // depth from 2 to 1 and returns here.
    if (--m_buildDepth > 0) {
        return;
    }
    // Awake in creation order; components added by these handlers awake at once (no build open).
    std::vector<Component*> pending;
    // Swapped out because an awake handler may open a build of its own and fill m_pendingAwake
    // during the loop.
    pending.swap(m_pendingAwake);
    for (Component* c : pending) {
        // Checked again for each entry, since an earlier handler may have deactivated the object
        // or already awakened this component.
        if (!c->m_destroyed && !c->m_awake && c->gameObject().activeInHierarchy()) {
            awakeComponent(*c);
        }
    }
}

void Scene::awakeComponent(Component& component) {
    // Set before awake() runs, because enableComponent refuses components that are not marked
    // awake.
    component.m_awake = true;
    if (auto* collider = dynamic_cast<Collider*>(&component)) {
        m_colliders.push_back(collider);
    }
    component.awake();
    // Tested after awake(), which may have disabled the component or its object.
    if (component.m_enabled && component.gameObject().activeInHierarchy() && !component.m_destroyed) {
        enableComponent(component);
    }
    // Queued even when disabled; runStartPhase leaves it waiting until it is active.
    m_pendingStart.push_back(&component);
}

// m_enabledCalled pairs onEnable with onDisable: neither handler runs twice in a row. The flag
// changes before the handler, so a nested call returns at once.
void Scene::enableComponent(Component& component) {
    if (component.m_enabledCalled || !component.m_awake) {
        return;
    }
    component.m_enabledCalled = true;
    component.onEnable();
}

void Scene::disableComponent(Component& component) {
    if (!component.m_enabledCalled) {
        return;
    }
    component.m_enabledCalled = false;
    component.onDisable();
}

void Scene::onObjectDeactivated(GameObject& object) {
    m_engine->tasks().stopOwnedBy(object);
}

void Scene::runStartPhase() {
    bool startedAny = false;
    // The size is read again each round, so components awakened by a start() handler can still
    // start in this phase.
    for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* c = m_pendingStart[i];
        // Inactive components keep their slot and are tried again in a later frame.
        if (c == nullptr || c->m_destroyed || !c->isActiveAndEnabled()) {
            continue;
        }
        // Cleared before start() runs, so the component cannot start twice. Slots are only nulled
        // here and removed after the loop, which keeps the indices steady.
        m_pendingStart[i] = nullptr;
        startedAny = true;
        c->m_started = true;
        m_updateList.push_back(c);
        c->start();
    }
    if (startedAny) {
        std::erase(m_pendingStart, nullptr);
    }
}

void Scene::runFixedUpdate() {
    // The count is taken once, so entries appended during the pass wait for the next one. Calling
    // destroy() in a handler only queues, so it does not shift the list.
    const std::size_t count = m_updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_updateList[i];
        if (c->isActiveAndEnabled()) {
            c->fixedUpdate();
        }
    }
}

void Scene::runUpdate() {
    const std::size_t count = m_updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_updateList[i];
        // Asked just before the call, so a component disabled earlier in this pass is already
        // skipped.
        if (c->isActiveAndEnabled()) {
            c->update();
        }
    }
}

void Scene::dispatchPointerDown(GameObject& target) {
    const auto& comps = target.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.isActiveAndEnabled()) {
            c.onPointerDown();
        }
    }
}

void Scene::dispatchApplicationFocus(bool hasFocus) {
    // Every awake component hears it, started or not; objects made by the handlers do not.
    const std::size_t count = m_objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& o = *m_objects[i];
        // Unlike the object count, this size is read again, so a component attached by a handler
        // to an object not yet passed hears the event too.
        for (std::size_t k = 0; k < o.m_components.size(); ++k) {
            if (o.m_components[k]->isActiveAndEnabled()) {
                o.m_components[k]->onApplicationFocus(hasFocus);
            }
        }
    }
}

void Scene::dispatchApplicationPause(bool paused) {
    const std::size_t count = m_objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& o = *m_objects[i];
        for (std::size_t k = 0; k < o.m_components.size(); ++k) {
            if (o.m_components[k]->isActiveAndEnabled()) {
                o.m_components[k]->onApplicationPause(paused);
            }
        }
    }
}

// Runs in stages over the whole batch: disable all, notify all, stop their work, mark them, purge
// the lists, then free. Handlers can therefore still reach other members of the batch, as no
// memory goes before the last stage.
void Scene::destroyNow(const std::vector<GameObject*>& objects, const std::vector<Component*>& components) {
    // Whole subtrees, parents before children.
    std::vector<GameObject*> all;
    for (GameObject* o : objects) {
        std::vector<const GameObject*> sub;
        collectSubtree(*o, sub);
        for (const GameObject* s : sub) {
            all.push_back(const_cast<GameObject*>(s));
        }
    }
    std::vector<Component*> dying = components;
    for (GameObject* o : all) {
        for (const auto& c : o->components()) {
            if (!c->m_destroyed) {
                dying.push_back(c.get());
            }
        }
    }
    std::erase_if(dying, [](Component* c) { return c->m_destroyed; });

    for (Component* c : dying) {
        disableComponent(*c);
    }
    for (Component* c : dying) {
        // A component that never awoke, for example on an object that was always inactive, gets no
        // onDestroy.
        if (c->m_awake) {
            c->onDestroy();
        }
    }
    // Comes after the handlers, so tasks and delayed calls that they started for a dying owner are
    // stopped as well.
    for (Component* c : dying) {
        m_engine->tasks().stopOwnedBy(*c);
        m_engine->delayedCalls().cancelOwnedBy(*c);
        c->m_destroyed = true;
    }
    for (GameObject* o : all) {
        m_engine->tasks().stopOwnedBy(*o);
        o->m_destroyPending = true;
        o->m_destroyed = true;
    }
    // Must come before the freeing below, because the purge reads m_destroyed through the raw
    // pointers.
    compactLists();
    // Free components destroyed on their own, then whole objects.
    for (Component* c : components) {
        auto& list = c->gameObject().m_components;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Only the tops of the dying subtrees are unlinked, since their parents may live on;
    // descendants go together with their parents.
    for (GameObject* o : objects) {
        o->transform().detachFromParent();
    }
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& o) { return o->m_destroyed; });
}

void Scene::compactLists() {
    const auto dead = [](Component* c) { return c == nullptr || c->m_destroyed; };
    std::erase_if(m_pendingAwake, dead);
    std::erase_if(m_pendingStart, dead);
    std::erase_if(m_updateList, dead);
    std::erase_if(m_colliders,
                  [](Collider* c) { return c == nullptr || static_cast<Component*>(c)->m_destroyed; });
}

void Scene::flushDestroyed() {
    // Each round swaps the queues into locals, so what onDisable or onDestroy handlers queue lands
    // in the emptied members and is handled by the next round.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        std::vector<GameObject*> objects;
        objects.swap(m_destroyQueue);
        std::vector<Component*> components;
        components.swap(m_componentDestroyQueue);
        // A component whose object also dies goes with the object.
        std::erase_if(components, [&](Component* c) { return c->gameObject().isDestroyPending(); });
        // Objects under another dying object go with it.
        std::erase_if(objects, [&](GameObject* o) {
            for (const Transform* p = o->transform().parent(); p != nullptr; p = p->parent()) {
                if (std::find(objects.begin(), objects.end(), &p->gameObject()) != objects.end()) {
                    return true;
                }
            }
            return false;
        });
        destroyNow(objects, components);
    }
}

void Scene::destroyScreenObjects() {
    for (GameObject* root : rootObjects()) {
        // The flag is read on roots alone, so it has no effect on a child. The objects remain
        // until the next flushDestroyed.
        if (!root->m_keptAcrossScreens) {
            destroy(*root);
        }
    }
}

// Takes kept objects too. The flush runs the handlers while the objects still exist; the final
// clear drops whatever those handlers created.
void Scene::destroyAll() {
    for (GameObject* root : rootObjects()) {
        destroy(*root);
    }
    flushDestroyed();
    m_objects.clear();
}

} // namespace pirrowick::engine
