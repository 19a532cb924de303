#pragma once

#include <cstdint>

namespace pirrowick::engine {

class DelayedCalls;

/// Refers to one scheduled delayed call: cancel it, or ask whether it is still to come.
/// A default one refers to nothing. Must not outlive its engine.
class DelayedCall final {
public:
    DelayedCall() = default;
    DelayedCall(DelayedCalls* calls, std::uint64_t id) : m_calls(calls), m_id(id) {}

    void cancel() const;
    bool isPending() const;
    explicit operator bool() const { return m_id != 0; }

private:
    DelayedCalls* m_calls = nullptr;
    std::uint64_t m_id = 0;
};

} // namespace pirrowick::engine
