/*
 * Passes a component's requests on to its scene and to the engine's services, and tells the scene
 * when the enabled flag changes. Tasks and delayed calls are handed over with this component as
 * owner, which is how they can later be ended together. The services are reached through the
 * owning object, so the component must be attached first.
 */
#include "platform/Component.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

#include <typeinfo>

namespace pirrowick::engine {

Component::~Component() = default;

// The object pointer and lifecycle flags keep their defaults, so a copy of a running component is
// neither awake nor started.
Component::Component(const Component& other) : Trackable(other), m_enabled(other.m_enabled) {}

Transform& Component::transform() const {
    return m_gameObject->transform();
}

Engine& Component::engine() const {
    return m_gameObject->engine();
}

Tweens& Component::tweens() const {
    return engine().tweens();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    // The new flag is already stored here, so a change made before `awake` or on an inactive
    // object is kept without notifying the scene.
    if (m_gameObject == nullptr || !m_awake || m_destroyed || !m_gameObject->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        m_gameObject->scene().enableComponent(*this);
    } else {
        m_gameObject->scene().disableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    // A fresh copy is not awake, so evaluation stops before its null object pointer is read.
    return m_awake && m_enabled && !m_destroyed && m_gameObject->activeInHierarchy();
}

TaskHandle Component::startTask(Task task) {
    return engine().tasks().start(std::move(task), m_gameObject, this);
}

void Component::stopTask(const TaskHandle& task) {
    task.stop();
}

void Component::stopAllTasks() {
    engine().tasks().stopOwnedBy(*this);
}

DelayedCall Component::invokeAfter(float seconds, std::function<void()> fn) {
    return engine().delayedCalls().schedule(seconds, std::move(fn), this);
}

void Component::cancelInvokes() {
    engine().delayedCalls().cancelOwnedBy(*this);
}

std::unique_ptr<Component> Component::clone() const {
    Log::error(std::string("Component cannot be copied (no clone): ") + typeid(*this).name());
    return nullptr;
}

void Component::remapReferences(const CloneMap& /*map*/) {}

} // namespace pirrowick::engine
