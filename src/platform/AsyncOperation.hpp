#pragma once

#include <memory>

namespace pirrowick::engine {

/// The progress of an asynchronous screen load: 0 when asked for, 0.9 once the new screen is
/// ready (at the end of that frame), 1 and done when the switch has been applied (at the end of
/// the next frame). A request that was refused or replaced by a newer one reports `failed()` and
/// never becomes done. Copies share the same state. `co_await WaitUntil([op] { return op.isDone(); })`
/// polls it from a task.
class AsyncOperation final {
public:
    struct State {
        float progress = 0.0f;
        bool done = false;
        bool failed = false;
        int buildIndex = -1;
    };

    AsyncOperation() : m_state(std::make_shared<State>()) {}
    explicit AsyncOperation(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    float progress() const { return m_state->progress; }
    bool isDone() const { return m_state->done; }
    bool failed() const { return m_state->failed; }
    int buildIndex() const { return m_state->buildIndex; }

    State& state() const { return *m_state; }

private:
    std::shared_ptr<State> m_state;
};

} // namespace pirrowick::engine
