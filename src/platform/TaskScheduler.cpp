/*
 * Runs coroutine tasks step by step. start puts a task in a slot and resumes it at once; a wait
 * then writes into the slot what the task waits for, and resumeDue or resumeAfterFixedStep resumes
 * it once that has come. A task awaiting another is released by the end of that one, through
 * releaseWaitersOf. Stopping takes two passes, marking and then freeing, and a coroutine that is
 * executing is freed only after it suspends. Slots stay in m_slots, in order of id, until collect
 * erases them.
 */
#include "platform/TaskScheduler.hpp"

#include "platform/Component.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/TaskWaits.hpp"
#include "platform/Time.hpp"

#include <algorithm>
#include <exception>

namespace pirrowick::engine {

// ---- Task ----------------------------------------------------------------------------------

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Task::~Task() {
    if (m_handle) {
        m_handle.destroy();
    }
}

void Task::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrows the exception being handled to learn its type. Afterwards the coroutine goes on
        // to its final suspend, so tasks waiting for it are released as after a normal end.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Task ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("Task ended by an unknown exception");
    }
}

// The finished coroutine stays suspended here, its memory still held, until destroyCoroutine frees
// it. Waiters are resumed from inside this call.
void Task::FinalAwaiter::await_suspend(CoroutineHandle handle) noexcept {
    TaskSlot* slot = handle.promise().slot;
    if (slot != nullptr) {
        slot->scheduler->onFinished(*slot);
    }
}

bool Task::NestedAwaiter::await_suspend(CoroutineHandle parent) {
    TaskSlot* slot = parent.promise().slot;
    // The slot takes over the child coroutine. A false result lets the parent run on without
    // suspending.
    return slot->scheduler->startNested(std::exchange(child, {}), *slot);
}

// ---- Waits ---------------------------------------------------------------------------------

void WaitSeconds::await_suspend(Task::CoroutineHandle handle) const {
    TaskSlot* slot = handle.promise().slot;
    slot->scheduler->suspend(*slot, TaskWait::GameTime, seconds);
}

void WaitRealSeconds::await_suspend(Task::CoroutineHandle handle) const {
    TaskSlot* slot = handle.promise().slot;
    slot->scheduler->suspend(*slot, TaskWait::RealTime, seconds);
}

void NextFrame::await_suspend(Task::CoroutineHandle handle) const {
    TaskSlot* slot = handle.promise().slot;
    slot->scheduler->suspend(*slot, TaskWait::Frame, 0.0);
}

void NextFixedStep::await_suspend(Task::CoroutineHandle handle) const {
    TaskSlot* slot = handle.promise().slot;
    slot->scheduler->suspend(*slot, TaskWait::FixedStep, 0.0);
}

void WaitUntil::await_suspend(Task::CoroutineHandle handle) {
    TaskSlot* slot = handle.promise().slot;
    slot->scheduler->suspendUntil(*slot, std::move(condition));
}

// ---- TaskHandle ----------------------------------------------------------------------------

bool TaskHandle::isRunning() const {
    return m_scheduler != nullptr && m_scheduler->isRunning(m_id);
}

void TaskHandle::stop() const {
    if (m_scheduler != nullptr) {
        m_scheduler->stop(m_id);
    }
}

bool TaskHandle::Awaiter::await_ready() const {
    return scheduler == nullptr || !scheduler->isRunning(id);
}

bool TaskHandle::Awaiter::await_suspend(Task::CoroutineHandle waiter) {
    TaskSlot* slot = waiter.promise().slot;
    return slot->scheduler->awaitTask(*slot, id);
}

// ---- TaskScheduler -------------------------------------------------------------------------

TaskScheduler::~TaskScheduler() {
    for (auto& s : m_slots) {
        destroyCoroutine(*s);
    }
}

// Binary search works because ids only grow and new slots go to the back. Id 0 is never given out,
// so it finds nothing.
TaskSlot* TaskScheduler::find(std::uint64_t id) const {
    const auto it =
        std::lower_bound(m_slots.begin(), m_slots.end(), id,
                         [](const std::unique_ptr<TaskSlot>& s, std::uint64_t v) { return s->id < v; });
    return (it != m_slots.end() && (*it)->id == id) ? it->get() : nullptr;
}

TaskSlot& TaskScheduler::createSlot(Task::CoroutineHandle coroutine) {
    auto slot = std::make_unique<TaskSlot>();
    slot->id = ++m_lastId;
    slot->coroutine = coroutine;
    slot->scheduler = this;
    // The slot lives on the heap, so this pointer stays good when m_slots grows.
    coroutine.promise().slot = slot.get();
    m_slots.push_back(std::move(slot));
    return *m_slots.back();
}

TaskHandle TaskScheduler::start(Task task, GameObject* ownerObject, Component* ownerComponent) {
    Task::CoroutineHandle coroutine = task.release();
    if (!coroutine) {
        Log::error("TaskScheduler: an empty task cannot be started");
        return {};
    }
    if (ownerObject != nullptr && (!ownerObject->activeInHierarchy() || ownerObject->isDestroyPending())) {
        Log::error("Task could not be started because the object '" + ownerObject->name() +
                   "' is inactive or being destroyed");
        // release has taken the coroutine out of the Task, so a refused one must be freed here or
        // it would leak.
        coroutine.destroy();
        return {};
    }
    TaskSlot& slot = createSlot(coroutine);
    slot.hasOwner = ownerObject != nullptr;
    slot.ownerObject = ownerObject;
    slot.ownerComponent = ownerComponent;
    slot.hasComponentOwner = ownerComponent != nullptr;
    const std::uint64_t id = slot.id;
    resume(slot);
    return TaskHandle(this, id);
}

bool TaskScheduler::startNested(Task::CoroutineHandle child, TaskSlot& parent) {
    if (!child) {
        return false;
    }
    TaskSlot& slot = createSlot(child);
    slot.hasOwner = parent.hasOwner;
    slot.ownerObject = parent.ownerObject;
    slot.ownerComponent = parent.ownerComponent;
    slot.hasComponentOwner = parent.hasComponentOwner;
    slot.parentId = parent.id;
    const std::uint64_t childId = slot.id;
    resume(slot);
    // A child that ends in its first run finds no waiter, since the parent's wait is set only
    // below; returning false lets the parent continue at once.
    if (!isRunning(childId)) {
        return false;
    }
    parent.wait = TaskWait::OtherTask;
    parent.awaited = childId;
    return true;
}

bool TaskScheduler::awaitTask(TaskSlot& waiter, std::uint64_t id) {
    // A task waiting for itself would never wake, so that is refused like an ended task.
    if (!isRunning(id) || id == waiter.id) {
        return false;
    }
    waiter.wait = TaskWait::OtherTask;
    waiter.awaited = id;
    return true;
}

void TaskScheduler::suspend(TaskSlot& slot, TaskWait wait, double seconds) {
    slot.wait = wait;
    // isDue asks for a later frame than this one, so even a wait of 0 seconds lasts until the next
    // frame. With game time 10 and 0.5 seconds, due is 10.5.
    slot.waitFrame = m_time.frameCount();
    slot.waitFixedStep = m_time.fixedStepCount();
    if (wait == TaskWait::GameTime) {
        slot.due = m_time.time() + seconds;
    } else if (wait == TaskWait::RealTime) {
        slot.due = m_time.unscaledTime() + seconds;
    }
}

void TaskScheduler::suspendUntil(TaskSlot& slot, std::function<bool()> condition) {
    slot.wait = TaskWait::Until;
    slot.waitFrame = m_time.frameCount();
    slot.until = std::move(condition);
}

bool TaskScheduler::isRunning(std::uint64_t id) const {
    const TaskSlot* s = find(id);
    return s != nullptr && s->wait != TaskWait::Done && !s->cancelled;
}

std::size_t TaskScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(m_slots.begin(), m_slots.end(), [](const auto& s) {
        return s->wait != TaskWait::Done && !s->cancelled;
    }));
}

void TaskScheduler::resume(TaskSlot& slot) {
    slot.wait = TaskWait::Running;
    // Protects the executing coroutine: finishCancelled skips it, and the check after the resume
    // frees it once it has suspended. A task that stops itself therefore runs on to its next
    // suspension.
    slot.running = true;
    slot.until = nullptr;
    // Above zero, collect does nothing, so slot references held further up the call stack stay
    // valid.
    ++m_phaseDepth;
    slot.coroutine.resume();
    --m_phaseDepth;
    slot.running = false;
    if (slot.cancelled && slot.coroutine) {
        destroyCoroutine(slot);
    }
}

void TaskScheduler::onFinished(TaskSlot& slot) {
    // Set first, so that a resumed waiter already sees this task as ended.
    slot.wait = TaskWait::Done;
    releaseWaitersOf(slot.id, true);
}

void TaskScheduler::releaseWaitersOf(std::uint64_t id, bool inline_) {
    // Counts by index because a resumed waiter may start tasks and grow m_slots, which would break
    // iterators.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        TaskSlot& w = *m_slots[i];
        if (w.wait == TaskWait::OtherTask && w.awaited == id && !w.cancelled && w.coroutine) {
            w.awaited = 0;
            // A waiter whose owner is gone is not resumed here but parked on Frame, where
            // resumeDue checks the owner again.
            if (inline_ && !ownerGone(w)) {
                resume(w);
            } else {
                // Ended by a stop: the waiter goes on in the next task phase.
                w.wait = TaskWait::Frame;
                w.waitFrame = m_time.frameCount();
            }
        }
    }
}

void TaskScheduler::destroyCoroutine(TaskSlot& slot) {
    if (slot.coroutine) {
        // The handle is cleared before destroy, so a repeated call, even from destructors of the
        // coroutine's locals, finds nothing to free.
        Task::CoroutineHandle c = std::exchange(slot.coroutine, {});
        c.promise().slot = nullptr;
        c.destroy();
    }
    slot.until = nullptr;
}

void TaskScheduler::markCancelled(TaskSlot& slot, std::vector<TaskSlot*>& ended) {
    if (slot.cancelled || slot.wait == TaskWait::Done) {
        return;
    }
    slot.cancelled = true;
    ended.push_back(&slot);
    // Nested tasks end with their parent.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i]->parentId == slot.id) {
            markCancelled(*m_slots[i], ended);
        }
    }
}

void TaskScheduler::finishCancelled(const std::vector<TaskSlot*>& ended) {
    // All are marked before any is released, so no task of the same owner resumes meanwhile.
    for (TaskSlot* s : ended) {
        if (!s->running) {
            destroyCoroutine(*s);
        }
    }
    for (TaskSlot* s : ended) {
        releaseWaitersOf(s->id, false);
    }
}

void TaskScheduler::cancel(TaskSlot& slot) {
    std::vector<TaskSlot*> ended;
    markCancelled(slot, ended);
    finishCancelled(ended);
}

void TaskScheduler::stop(std::uint64_t id) {
    if (TaskSlot* s = find(id)) {
        cancel(*s);
    }
}

void TaskScheduler::stopOwnedBy(const GameObject& object) {
    std::vector<TaskSlot*> ended;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i]->ownerObject.get() == &object) {
            markCancelled(*m_slots[i], ended);
        }
    }
    finishCancelled(ended);
}

void TaskScheduler::stopOwnedBy(const Component& component) {
    std::vector<TaskSlot*> ended;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i]->ownerComponent.get() == &component) {
            markCancelled(*m_slots[i], ended);
        }
    }
    finishCancelled(ended);
}

void TaskScheduler::stopAll() {
    std::vector<TaskSlot*> ended;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        markCancelled(*m_slots[i], ended);
    }
    finishCancelled(ended);
}

bool TaskScheduler::ownerGone(const TaskSlot& slot) const {
    // hasOwner tells a task that never had an owner, which runs on, from one whose handle has
    // since become null. Disabling the owning component does not count, only its loss.
    if (!slot.hasOwner) {
        return false;
    }
    const GameObject* o = slot.ownerObject.get();
    return o == nullptr || !o->activeInHierarchy() ||
           (slot.hasComponentOwner && slot.ownerComponent == nullptr);
}

bool TaskScheduler::isDue(const TaskSlot& slot) const {
    const std::int64_t frame = m_time.frameCount();
    switch (slot.wait) {
    case TaskWait::Frame:
        return frame > slot.waitFrame;
    case TaskWait::GameTime:
        // The epsilon lets a clock that falls a rounding error short of due still count as
        // reached.
        return frame > slot.waitFrame && m_time.time() + Time::kEpsilonSec >= slot.due;
    case TaskWait::RealTime:
        return frame > slot.waitFrame && m_time.unscaledTime() + Time::kEpsilonSec >= slot.due;
    case TaskWait::Until:
        return frame > slot.waitFrame && slot.until && slot.until();
    // Fixed-step waits and waits for another task are woken elsewhere; Running and Done are never
    // due.
    default:
        return false;
    }
}

void TaskScheduler::resumeDue() {
    // Tasks started during the pass are appended and visited too, but a frame or time wait they
    // began in this frame is not yet due.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        TaskSlot& s = *m_slots[i];
        if (s.cancelled || s.running || !s.coroutine) {
            continue;
        }
        // Checked before isDue, so a task also ends with its owner while it waits for something
        // else.
        if (ownerGone(s)) {
            cancel(s);
            continue;
        }
        if (isDue(s)) {
            resume(s);
        }
    }
    collect();
}

void TaskScheduler::resumeAfterFixedStep() {
    const std::int64_t step = m_time.fixedStepCount();
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        TaskSlot& s = *m_slots[i];
        if (s.cancelled || s.running || !s.coroutine || s.wait != TaskWait::FixedStep) {
            continue;
        }
        if (ownerGone(s)) {
            cancel(s);
            continue;
        }
        // A wait begun at step count 7 ends when the count is 8, not within the same step.
        if (step > s.waitFixedStep) {
            resume(s);
        }
    }
}

void TaskScheduler::collect() {
    if (m_phaseDepth > 0) {
        return;
    }
    std::erase_if(m_slots, [this](std::unique_ptr<TaskSlot>& s) {
        const bool ended = s->wait == TaskWait::Done || s->cancelled;
        if (ended && !s->running) {
            // A slot holds only a plain handle, so erasing it would not free the coroutine; that
            // has to happen first.
            destroyCoroutine(*s);
            return true;
        }
        return false;
    });
}

} // namespace pirrowick::engine
