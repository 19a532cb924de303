#pragma once

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick::app {

class SoundBank;

/// Plays what the game's sound sources asked for in the last frame, and applies the global pause.
///
/// Called once per frame after the engine's frame. Requests made while the pause is on are marked
/// inaudible by the engine and stay silent; sounds already playing are paused with it. Without a
/// sound bank (no audio device) the requests are still drained, so they do not pile up.
class AudioBridge final {
public:
    explicit AudioBridge(SoundBank* bank) : m_bank(bank) {}

    void sync(engine::Engine& engine);

    /// Sounds started by the last `sync`.
    int startedLastSync() const { return m_started; }

private:
    SoundBank* m_bank;
    int m_started = 0;
};

} // namespace pirrowick::app
