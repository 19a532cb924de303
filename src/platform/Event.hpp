#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace pirrowick::engine {

/// Identifies one handler added to an `Event`, for removing it again.
using EventToken = std::uint64_t;

/// A typed multicast event (button clicks, value changes, engine hooks).
///
/// Handlers run in the order they were added. A handler added while the event is being raised
/// first runs on the next raise; a handler removed while it is being raised does not run anymore.
/// Raising allocates nothing.
template <class... Args> class Event final {
public:
    using Handler = std::function<void(Args...)>;

    EventToken add(Handler handler) {
        const EventToken token = ++m_lastToken;
        // While raising, new handlers wait aside so that the running handler is never moved.
        (m_raising > 0 ? m_added : m_entries).push_back({token, std::move(handler)});
        return token;
    }

    void remove(EventToken token) {
        for (std::vector<Entry>* list : {&m_entries, &m_added}) {
            for (Entry& e : *list) {
                if (e.token == token) {
                    e.token = 0;
                }
            }
        }
        if (m_raising == 0) {
            compact();
        }
    }

    /// Drops every handler.
    void clear() {
        for (Entry& e : m_entries) {
            e.token = 0;
        }
        m_added.clear();
        if (m_raising == 0) {
            m_entries.clear();
        }
    }

    /// A handler that raises ends this raise (the exception goes to the caller); the event itself
    /// keeps working.
    void invoke(Args... args) {
        ++m_raising;
        struct EndOfRaise {
            Event& event;
            ~EndOfRaise() {
                if (--event.m_raising == 0) {
                    event.compact();
                }
            }
        } endOfRaise{*this};
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (m_entries[i].token != 0) {
                m_entries[i].handler(args...);
            }
        }
    }

    std::size_t handlerCount() const {
        std::size_t n = 0;
        for (const std::vector<Entry>* list : {&m_entries, &m_added}) {
            for (const Entry& e : *list) {
                n += e.token != 0 ? 1 : 0;
            }
        }
        return n;
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };

    void compact() {
        std::erase_if(m_entries, [](const Entry& e) { return e.token == 0; });
        for (Entry& e : m_added) {
            if (e.token != 0) {
                m_entries.push_back(std::move(e));
            }
        }
        m_added.clear();
    }

    std::vector<Entry> m_entries;
    std::vector<Entry> m_added;
    EventToken m_lastToken = 0;
    int m_raising = 0;
};

} // namespace pirrowick::engine
