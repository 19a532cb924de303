#pragma once

#include "platform/Handle.hpp"
#include "platform/Trackable.hpp"

#include <functional>
#include <memory>

namespace pirrowick::engine {

class CloneMap;
class DelayedCall;
class Engine;
class GameObject;
class Task;
class TaskHandle;
class Transform;
class Tweens;

/// A behaviour attached to a `GameObject`: the unit of game code.
///
/// The engine calls the handlers below on the main thread, in the frame order of `Engine::frame`:
/// - `awake`: once, when the component first exists on an active object (for objects built by a
///   screen, after the whole screen has been built, so fields set by the builder are in place);
/// - `onEnable` / `onDisable`: whenever the component becomes active and enabled or stops being so;
/// - `start`: once, in the start phase of the frame after it was added (before its first `update`);
/// - `fixedUpdate`: once per fixed step due; `update`: once per frame;
/// - `onPointerDown`: the pointer went down over one of the object's colliders this frame;
/// - `onApplicationFocus` / `onApplicationPause`: the app gained or lost focus, was paused or resumed;
/// - `onDestroy`: once, at the end of the frame in which the component or its object was destroyed.
/// Handlers only run while the object is active in the hierarchy and the component is enabled
/// (`awake`, `onDisable` and `onDestroy` excepted).
///
/// Components are created only through `GameObject::addComponent` and are owned by their object.
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    Engine& engine() const;
    /// The engine's tweens, for `tweens().move(transform(), ...)`.
    Tweens& tweens() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// Enabled, awake and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return m_started; }
    /// Destruction was asked for; it happens at the end of the frame.
    bool isDestroyPending() const { return m_destroyPending; }

    /// Starts a step-wise task owned by this component's object. It runs at once up to its first
    /// wait, and ends when the object is destroyed or deactivated or this component is destroyed.
    /// Starting a task on an inactive object logs an error and does nothing.
    TaskHandle startTask(Task task);
    /// Ends a task started here; a task that already ended is ignored.
    void stopTask(const TaskHandle& task);
    /// Ends every task started by this component.
    void stopAllTasks();

    /// Calls `fn` after `seconds` of game time (at the earliest on the next frame), unless cancelled
    /// or this component is destroyed first.
    DelayedCall invokeAfter(float seconds, std::function<void()> fn);
    /// Cancels every delayed call scheduled through this component.
    void cancelInvokes();

    /// Makes the copy of this component for `GameObject::instantiate`. Components that can be part
    /// of a copied template override it (usually `return std::make_unique<T>(*this);`); the default
    /// logs an error and the copy goes without this component.
    virtual std::unique_ptr<Component> clone() const;
    /// Called on each copy after the whole template has been copied: points handles that referred
    /// into the template at the corresponding copies (`map.remap(m_field)`).
    virtual void remapReferences(const CloneMap& map);

protected:
    /// Copying is for `clone` only: the copy belongs to no object yet.
    Component(const Component& other);

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void onPointerDown() {}
    virtual void onApplicationFocus(bool /*hasFocus*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_enabledCalled = false; ///< onEnable ran and onDisable has not run since.
    bool m_destroyPending = false;
    bool m_destroyed = false;
};

} // namespace pirrowick::engine
