#pragma once

#include <coroutine>
#include <utility>

namespace pirrowick::engine {

class TaskScheduler;
struct TaskSlot;

/// A step-wise task: a C++20 coroutine that the engine resumes frame by frame.
///
/// Write one as a function returning `Task` that uses `co_await` on the waits of TaskWaits.hpp
/// (`WaitSeconds`, `WaitRealSeconds`, `NextFrame`, `NextFixedStep`, `WaitUntil`), on another
/// `Task` (runs it as a nested step and continues when it ends) or on a `TaskHandle` (continues
/// when that started task ends). Calling the function does nothing yet: hand the `Task` to
/// `Component::startTask`, which runs it at once up to its first wait.
///
/// Parameters are copied into the coroutine; do not capture references to locals of the caller
/// (a lambda coroutine's captures die with the lambda: prefer member functions or free functions
/// taking their arguments by value).
class Task final {
public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(CoroutineHandle handle) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        TaskSlot* slot = nullptr;

        Task get_return_object() { return Task(CoroutineHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        /// An exception escaping a task is logged as an error and ends the task.
        void unhandled_exception() noexcept;
    };

    /// Runs `task` as a nested step of the awaiting task (same owner); the awaiting task continues
    /// as soon as the nested one ends, in the same frame.
    struct NestedAwaiter {
        CoroutineHandle child;
        bool await_ready() noexcept { return !child; }
        bool await_suspend(CoroutineHandle parent);
        void await_resume() noexcept {}
    };

    Task() = default;
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool valid() const { return static_cast<bool>(m_handle); }

    NestedAwaiter operator co_await() && { return NestedAwaiter{std::exchange(m_handle, {})}; }

private:
    friend class TaskScheduler;
    explicit Task(CoroutineHandle handle) : m_handle(handle) {}
    CoroutineHandle release() { return std::exchange(m_handle, {}); }

    CoroutineHandle m_handle;
};

} // namespace pirrowick::engine
