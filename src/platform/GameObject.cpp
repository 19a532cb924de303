/*
 * Attaches components to an object and keeps its effective active state in step with its own flag
 * and its ancestors. Changes to the flag or the parent both end in `refreshActivation`, which has
 * the scene wake, enable or disable the components and then recurses into the children.
 */
#include "platform/GameObject.hpp"

#include "platform/Scene.hpp"

namespace pirrowick::engine {

GameObject::GameObject(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return m_scene->engine();
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves `component` empty.
    Component& c = *component;
    c.m_gameObject = this;
    m_components.push_back(std::move(component));
    m_scene->onComponentAttached(c);
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    refreshActivation();
}

void GameObject::onParentChanged() {
    refreshActivation();
}

void GameObject::refreshActivation() {
    const Transform* parent = m_transform.parent();
    // Reading only the parent's cached flag is enough, because a parent updates its own before
    // visiting its children.
    const bool now = m_activeSelf && (parent == nullptr || parent->gameObject().m_activeInHierarchy);
    if (now == m_activeInHierarchy) {
        return;
    }
    // Stored before any handler runs, so a nested refresh compares against the new state.
    m_activeInHierarchy = now;
    // Handlers may add components or re-parent children: walk by index and over a copy.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (c.m_destroyed) {
            continue;
        }
        if (now) {
            if (!c.m_awake) {
                // Components attached during a build stay asleep here.
                if (!m_scene->isBuilding()) {
                    m_scene->awakeComponent(c);
                }
            } else if (c.m_enabled) {
                m_scene->enableComponent(c);
            }
        } else {
            m_scene->disableComponent(c);
        }
    }
    if (!now) {
        m_scene->onObjectDeactivated(*this);
    }
    const std::vector<Transform*> children = m_transform.children();
    for (Transform* child : children) {
        child->gameObject().refreshActivation();
    }
}

} // namespace pirrowick::engine
