/*
 * Checks that an event calls its handlers in the order they were added, and that handlers may add,
 * remove or clear handlers while the event is being raised.
 */
#include "platform/Event.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace pirrowick::engine;

TEST(Event, HandlersRunInOrderAndCanBeRemoved) {
    Event<int> e;
    std::vector<std::string> calls;
    const EventToken a = e.add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.invoke(1);
    e.remove(a);
    e.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(e.handlerCount(), 1u);
}

// In the first raise "self" removes itself and the handler after it and adds a new one, which has
// to wait. The second raise therefore calls just "added".
TEST(Event, ChangesWhileRaisingTakeEffectSafely) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the handlers because the first lambda reads both tokens by reference,
    // after add has filled them in.
    EventToken self = 0;
    EventToken later = 0;
    self = e.add([&] {
        calls.push_back("self");
        e.remove(self);
        e.add([&] { calls.push_back("added"); });
        e.remove(later);
    });
    later = e.add([&] { calls.push_back("later"); });
    e.invoke();
    e.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(Event, ClearDuringRaiseStopsTheRest) {
    Event<> e;
    int count = 0;
    e.add([&] {
        ++count;
        e.clear();
    });
    e.add([&] { ++count; });
    // The first raise ends at the handler that clears the list and the second finds nothing to
    // call, so the count stays at 1.
    e.invoke();
    e.invoke();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(e.handlerCount(), 0u);
}
