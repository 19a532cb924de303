#pragma once

#include "platform/DelayedCall.hpp"
#include "platform/Handle.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace pirrowick::engine {

class Component;
class Time;

/// The engine's delayed method calls: a function called once after some seconds of game time.
///
/// Due calls run in the task phase of the frame (before the tasks), earliest due first, calls due
/// at the same instant in the order they were scheduled. A call never runs in the frame that
/// scheduled it. A call owned by a component is dropped when the component is destroyed.
class DelayedCalls final {
public:
    explicit DelayedCalls(const Time& time) : m_time(time) {}
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    DelayedCall schedule(float seconds, std::function<void()> fn, Component* owner = nullptr);
    void cancel(std::uint64_t id);
    void cancelOwnedBy(const Component& owner);
    bool isPending(std::uint64_t id) const;
    std::size_t pendingCount() const { return m_entries.size(); }

    /// Runs the calls that are due (the engine's task phase).
    void runDue();

private:
    struct Entry {
        std::uint64_t id = 0;
        double due = 0.0;
        std::int64_t frame = 0;
        std::function<void()> fn;
        bool hasOwner = false;
        Handle<Component> owner;
    };

    const Time& m_time;
    std::vector<Entry> m_entries; ///< Ordered by (due, id).
    std::vector<Entry> m_firing;
    std::uint64_t m_lastId = 0;
};

} // namespace pirrowick::engine
