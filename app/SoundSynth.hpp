#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pirrowick::app {

/// One synthesised sound: mono signed 16-bit samples at `SoundSynth::kSampleRate`.
struct SoundClip {
    std::string name;
    std::vector<std::int16_t> samples;

    double durationSec() const;
};

/// Makes the game's sounds from scratch at start-up, so the game needs no audio files.
///
/// The clips: lift click, drop click, ring falling, pole completed, winning, new pole, map tick and
/// a soft menu click; each carries its kind's name ("lift", "drop", "ringFalling", "poleCompleted",
/// "winning", "newPole", "mapTick", "click"), which `SoundBank` maps the game's clip names onto. Each is short (under two seconds), starts and ends at silence (no click at the
/// edges) and peaks below full scale. Deterministic: the same clip every run.
class SoundSynth final {
public:
    static constexpr int kSampleRate = 44100;

    static SoundClip liftClick();
    static SoundClip dropClick();
    static SoundClip ringFalling();
    static SoundClip poleCompleted();
    static SoundClip winning();
    static SoundClip newPole();
    static SoundClip mapTick();
    static SoundClip menuClick();

    /// Every clip above, in that order.
    static std::vector<SoundClip> all();
};

} // namespace pirrowick::app
