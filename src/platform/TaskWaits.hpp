#pragma once

#include "platform/Task.hpp"

#include <functional>
#include <utility>

namespace pirrowick::engine {

// The waits a step-wise task can `co_await`. Every wait lasts at least until the next frame.

/// Resumes in the task phase of the first frame whose game time is at least the current frame's
/// game time plus `seconds` (zero or less: the next frame). Stops while the time scale is 0.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoroutineHandle handle) const;
    void await_resume() const noexcept {}
};

/// As `WaitSeconds`, on real (unscaled) time: runs on while game time is stopped.
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoroutineHandle handle) const;
    void await_resume() const noexcept {}
};

/// Resumes in the task phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoroutineHandle handle) const;
    void await_resume() const noexcept {}
};

/// Resumes right after the next fixed step (in the fixed-step phase of the frame that runs it).
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoroutineHandle handle) const;
    void await_resume() const noexcept {}
};

/// Resumes in the task phase of the first later frame in which `condition()` holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoroutineHandle handle);
    void await_resume() const noexcept {}
};

} // namespace pirrowick::engine
