#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "SoundSynth.hpp"

struct Mix_Chunk;

namespace pirrowick::app {

/// The kinds of sound the game makes; each has one synthesised clip.
enum class SoundKind { Lift, Drop, RingFalling, PoleCompleted, Winning, NewPole, MapTick, Click };

/// Plays the synthesised clips through SDL_mixer.
///
/// Made once at start-up: it synthesises every clip and opens the audio device. The game's sound
/// sources name their clips; `kindFor` maps those names onto the clips. While paused (the sound
/// switch is off), everything playing is paused and no new sound starts, so nothing is heard.
/// Main thread only. At most one bank exists at a time (SDL_mixer has one device).
class SoundBank final {
public:
    /// Opens the audio device. None, with a warning logged, when there is no device: the game then
    /// runs silently.
    static std::unique_ptr<SoundBank> open();
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    /// Starts the clip once at `volume` (0..1). False when paused, or when no channel is free.
    bool play(SoundKind kind, float volume = 1.0f);
    /// Plays the clip that a game clip name stands for; unknown names are logged once and ignored.
    bool play(std::string_view clipName, float volume = 1.0f);

    void setPaused(bool paused);
    bool paused() const { return m_paused; }

    /// Channels with a sound on them, paused or not.
    int playingCount() const;
    /// Channels that are paused.
    int pausedCount() const;
    /// Stops every sound at once.
    void stopAll();

    const SoundClip& clip(SoundKind kind) const;

    /// The kind a game clip name stands for ("UpwardClickSound" → lift click, ...), or none.
    static std::optional<SoundKind> kindFor(std::string_view clipName);

private:
    SoundBank() = default;

    std::vector<SoundClip> m_clips;
    std::vector<Mix_Chunk*> m_chunks;
    std::unordered_set<std::string> m_unknownNames;
    bool m_paused = false;
};

} // namespace pirrowick::app
