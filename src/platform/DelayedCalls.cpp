/*
 * Keeps delayed calls in a list sorted by due time and runs those that have come due. `runDue`
 * moves them to a separate firing list before calling any, so a running function can schedule or
 * cancel calls without upsetting the loop. Cancelling therefore has to look in both lists.
 */
#include "platform/DelayedCalls.hpp"

#include "platform/Component.hpp"
#include "platform/Time.hpp"

#include <algorithm>

namespace pirrowick::engine {

void DelayedCall::cancel() const {
    if (m_calls != nullptr) {
        m_calls->cancel(m_id);
    }
}

bool DelayedCall::isPending() const {
    return m_calls != nullptr && m_calls->isPending(m_id);
}

DelayedCall DelayedCalls::schedule(float seconds, std::function<void()> fn, Component* owner) {
    Entry e;
    e.id = ++m_lastId;
    e.due = m_time.time() + static_cast<double>(seconds);
    e.frame = m_time.frameCount();
    e.fn = std::move(fn);
    e.hasOwner = owner != nullptr;
    e.owner = owner;
    // Inserting behind equal due times keeps scheduling order: a new call due at 3.0 goes after
    // those already due at 3.0.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), e.due,
                                     [](double due, const Entry& x) { return due < x.due; });
    m_entries.insert(at, std::move(e));
    return DelayedCall(this, m_lastId);
}

void DelayedCalls::cancel(std::uint64_t id) {
    std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
    // Entries being fired are emptied rather than erased, because `runDue` walks this list by
    // index.
    for (Entry& e : m_firing) {
        if (e.id == id) {
            e.fn = nullptr;
        }
    }
}

void DelayedCalls::cancelOwnedBy(const Component& owner) {
    std::erase_if(m_entries, [&owner](const Entry& e) { return e.owner.get() == &owner; });
    for (Entry& e : m_firing) {
        if (e.owner.get() == &owner) {
            e.fn = nullptr;
        }
    }
}

bool DelayedCalls::isPending(std::uint64_t id) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
}

void DelayedCalls::runDue() {
    const double now = m_time.time() + Time::kEpsilonSec;
    const std::int64_t frame = m_time.frameCount();
    m_firing.clear();
    for (auto it = m_entries.begin(); it != m_entries.end() && it->due <= now;) {
        // A zero-delay call scheduled in frame 10 is due at once but stays queued until a later
        // frame.
        if (it->frame < frame) {
            m_firing.push_back(std::move(*it));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < m_firing.size(); ++i) {
        Entry& e = m_firing[i];
        // `hasOwner` tells a call whose owner has since gone, which is dropped, from one scheduled
        // without an owner, which still runs.
        if (!e.fn || (e.hasOwner && e.owner == nullptr)) {
            continue;
        }
        // Moved out first so that a function cancelling its own call does not destroy itself while
        // running.
        std::function<void()> fn = std::move(e.fn);
        fn();
    }
    m_firing.clear();
}

} // namespace pirrowick::engine
