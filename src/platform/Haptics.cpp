/*
 * Records vibration requests in call order, each stamped with the frame number its caller
 * supplies. Nothing here drives a device; readers inspect the list or empty it through
 * `takeRequests`.
 */
#include "platform/Haptics.hpp"

#include "platform/Log.hpp"

#include <string>

namespace pirrowick::engine {

void Haptics::vibrate(std::int64_t durationMs, std::int64_t frame) {
    // Zero is accepted and recorded; only lengths below it are dropped.
    if (durationMs < 0) {
        Log::warning("Haptics: a negative vibration length is refused: " + std::to_string(durationMs));
        return;
    }
    m_requests.push_back({VibrationRequest::Kind::OneShot, durationMs, {}, -1, frame});
}

void Haptics::vibrateDefault(std::int64_t frame) {
    m_requests.push_back({VibrationRequest::Kind::Default, 0, {}, -1, frame});
}

void Haptics::vibratePattern(std::vector<std::int64_t> pattern, int repeat, std::int64_t frame) {
    m_requests.push_back({VibrationRequest::Kind::Pattern, 0, std::move(pattern), repeat, frame});
}

void Haptics::cancel(std::int64_t frame) {
    m_requests.push_back({VibrationRequest::Kind::Cancel, 0, {}, -1, frame});
}

// Default, pattern and cancel requests are skipped, so positions here need not match those in
// `requests()`.
std::vector<std::int64_t> Haptics::oneShotDurations() const {
    std::vector<std::int64_t> out;
    for (const VibrationRequest& r : m_requests) {
        if (r.kind == VibrationRequest::Kind::OneShot) {
            out.push_back(r.durationMs);
        }
    }
    return out;
}

std::vector<VibrationRequest> Haptics::takeRequests() {
    std::vector<VibrationRequest> out;
    // Swapping with an empty vector hands over the whole list and leaves none behind, so no
    // request is returned twice.
    out.swap(m_requests);
    return out;
}

} // namespace pirrowick::engine
