#pragma once

#include <chrono>
#include <functional>

#include "platform/net/HttpClient.hpp"

namespace pirrowick::testing {

/// Drives `client` as frames would (wait for socket activity, then poll) until `done` holds; gives
/// false if it still does not after `maxRounds` rounds of at most 50 ms (a safety limit, not a
/// timing assertion).
inline bool pumpUntil(engine::HttpClient& client, const std::function<bool()>& done, int maxRounds = 600) {
    for (int round = 0; round < maxRounds; ++round) {
        client.poll();
        if (done()) {
            return true;
        }
        client.waitForActivity(std::chrono::milliseconds(50));
    }
    client.poll();
    return done();
}

} // namespace pirrowick::testing
