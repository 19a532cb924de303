#pragma once

#include "platform/Task.hpp"

#include <cstdint>

namespace pirrowick::engine {

/// Refers to a started task: ask whether it still runs, stop it, or `co_await` it from another
/// task (which continues when this one ends, by completion or by being stopped).
/// A default handle refers to no task. Handles must not outlive their engine.
class TaskHandle final {
public:
    TaskHandle() = default;
    TaskHandle(TaskScheduler* scheduler, std::uint64_t id) : m_scheduler(scheduler), m_id(id) {}

    bool isRunning() const;
    void stop() const;
    std::uint64_t id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }

    struct Awaiter {
        TaskScheduler* scheduler;
        std::uint64_t id;
        bool await_ready() const;
        bool await_suspend(Task::CoroutineHandle waiter);
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{m_scheduler, m_id}; }

private:
    TaskScheduler* m_scheduler = nullptr;
    std::uint64_t m_id = 0;
};

} // namespace pirrowick::engine
