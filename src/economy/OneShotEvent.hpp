#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace pirrowick {

/// A static event whose subscribers serve one raise only.
///
/// `raise` calls the handlers subscribed when it starts, in subscription order, and drops them.
/// A handler may subscribe or unsubscribe anything while it runs: one added during a raise waits
/// for the next raise; one removed during a raise that has not run yet does not run. Main thread
/// only.
class OneShotEvent final {
public:
    using Handler = std::function<void()>;
    using Token = std::uint64_t;

    Token add(Handler handler) {
        const Token token = ++m_lastToken;
        m_waiting.push_back({token, std::move(handler)});
        return token;
    }

    void remove(Token token) {
        std::erase_if(m_waiting, [token](const Entry& e) { return e.token == token; });
        for (std::vector<Entry>* list : m_firing) {
            for (Entry& e : *list) {
                if (e.token == token) {
                    e.token = 0;
                }
            }
        }
    }

    void raise() {
        // A raise from inside a handler fires only what subscribed since the outer one began.
        std::vector<Entry> firing = std::exchange(m_waiting, {});
        m_firing.push_back(&firing);
        struct Unwind {
            std::vector<std::vector<Entry>*>& stack;
            ~Unwind() { stack.pop_back(); }
        } unwind{m_firing};
        for (Entry& e : firing) {
            if (e.token != 0) {
                e.handler();
            }
        }
    }

    /// Drops every subscriber, including those of a raise under way that have not run yet.
    void clear() {
        m_waiting.clear();
        for (std::vector<Entry>* list : m_firing) {
            for (Entry& e : *list) {
                e.token = 0;
            }
        }
    }

    std::size_t subscriberCount() const {
        return m_waiting.size();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };

    std::vector<Entry> m_waiting;
    // The lists of the raises under way, innermost last; they never grow while they fire.
    std::vector<std::vector<Entry>*> m_firing;
    Token m_lastToken = 0;
};

} // namespace pirrowick
