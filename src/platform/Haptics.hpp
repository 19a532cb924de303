#pragma once

#include <cstdint>
#include <vector>

namespace pirrowick::engine {

/// One request made of the vibrator.
struct VibrationRequest {
    enum class Kind { OneShot, Default, Pattern, Cancel };
    Kind kind = Kind::OneShot;
    /// One-shot length in milliseconds.
    std::int64_t durationMs = 0;
    /// Pattern: off/on lengths in milliseconds; `repeat` is the index to repeat from, -1 for none.
    std::vector<std::int64_t> pattern;
    int repeat = -1;
    std::int64_t frame = 0;
};

/// The device's vibrator: every request is recorded (tests read them; the desktop has no vibrator
/// and ignores them). Whether a request is made at all is the game's decision (its switches).
class Haptics final {
public:
    bool hasVibrator() const { return m_hasVibrator; }
    void setHasVibrator(bool has) { m_hasVibrator = has; }

    /// A vibration of `durationMs` milliseconds; a negative length is refused with a warning.
    void vibrate(std::int64_t durationMs, std::int64_t frame = 0);
    void vibrateDefault(std::int64_t frame = 0);
    void vibratePattern(std::vector<std::int64_t> pattern, int repeat, std::int64_t frame = 0);
    void cancel(std::int64_t frame = 0);

    const std::vector<VibrationRequest>& requests() const { return m_requests; }
    /// The lengths of the one-shot requests, in order.
    std::vector<std::int64_t> oneShotDurations() const;
    std::vector<VibrationRequest> takeRequests();
    void clear() { m_requests.clear(); }

private:
    bool m_hasVibrator = true;
    std::vector<VibrationRequest> m_requests;
};

} // namespace pirrowick::engine
