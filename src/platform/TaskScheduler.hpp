#pragma once

#include "platform/Handle.hpp"
#include "platform/Task.hpp"
#include "platform/TaskHandle.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pirrowick::engine {

class Component;
class GameObject;
class Time;

enum class TaskWait { Running, Frame, GameTime, RealTime, FixedStep, Until, OtherTask, Done };

/// The scheduler's record of one started task (internal to the engine).
struct TaskSlot {
    std::uint64_t id = 0;
    Task::CoroutineHandle coroutine;
    TaskScheduler* scheduler = nullptr;
    bool hasOwner = false;
    Handle<GameObject> ownerObject;
    Handle<Component> ownerComponent;
    bool hasComponentOwner = false;
    std::uint64_t parentId = 0; ///< Set for a nested task: it ends with its parent.
    TaskWait wait = TaskWait::Running;
    std::int64_t waitFrame = 0;
    std::int64_t waitFixedStep = 0;
    double due = 0.0;
    std::function<bool()> until;
    std::uint64_t awaited = 0;
    bool running = false;
    bool cancelled = false;
};

/// Runs the step-wise tasks of one engine: starts them, resumes them when their wait is over,
/// and ends them with their owner.
///
/// Tasks are resumed in the order they were started. The scheduler is the engine's; game code
/// reaches it through `Component::startTask` and `Engine::tasks()`.
class TaskScheduler final {
public:
    explicit TaskScheduler(const Time& time) : m_time(time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// Starts `task`, owned by `ownerObject` (and `ownerComponent`, when given) or by nobody, and
    /// runs it at once up to its first wait. Returns a handle that no longer runs when the task
    /// ended within that first run.
    TaskHandle start(Task task, GameObject* ownerObject = nullptr, Component* ownerComponent = nullptr);

    bool isRunning(std::uint64_t id) const;
    void stop(std::uint64_t id);
    void stopOwnedBy(const GameObject& object);
    void stopOwnedBy(const Component& component);
    void stopAll();
    std::size_t runningCount() const;

    // Frame phases, run by `Engine::frame`.
    void resumeDue();
    void resumeAfterFixedStep();
    /// Frees the coroutines of tasks that ended.
    void collect();

    // Used by the waits of TaskWaits.hpp and the awaiters of `Task` and `TaskHandle`.
    void suspend(TaskSlot& slot, TaskWait wait, double seconds);
    void suspendUntil(TaskSlot& slot, std::function<bool()> condition);
    /// Starts a nested task of `parent`; true when it is still running (the parent then waits).
    bool startNested(Task::CoroutineHandle child, TaskSlot& parent);
    /// True when `waiter` now waits for task `id` (false: that task already ended).
    bool awaitTask(TaskSlot& waiter, std::uint64_t id);
    void onFinished(TaskSlot& slot);

private:
    TaskSlot* find(std::uint64_t id) const;
    TaskSlot& createSlot(Task::CoroutineHandle coroutine);
    void resume(TaskSlot& slot);
    void cancel(TaskSlot& slot);
    void markCancelled(TaskSlot& slot, std::vector<TaskSlot*>& ended);
    void finishCancelled(const std::vector<TaskSlot*>& ended);
    void destroyCoroutine(TaskSlot& slot);
    bool isDue(const TaskSlot& slot) const;
    bool ownerGone(const TaskSlot& slot) const;
    void releaseWaitersOf(std::uint64_t id, bool inline_);

    const Time& m_time;
    std::vector<std::unique_ptr<TaskSlot>> m_slots;
    std::uint64_t m_lastId = 0;
    int m_phaseDepth = 0;
};

} // namespace pirrowick::engine
