#pragma once

#include "platform/AudioClip.hpp"
#include "platform/Component.hpp"

#include <memory>

namespace pirrowick::engine {

/// Plays clips for its object. Every request goes to the engine's `Audio` record; while the global
/// pause is on, requests are recorded as not audible. Playing without a clip is ignored.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const AudioClip> clip) : m_clip(std::move(clip)) {}

    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    void setClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    /// 0..1.
    float volume() const { return m_volume; }
    void setVolume(float volume);
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }

    /// Plays the source's clip from the start.
    void play();
    /// Plays a clip once over whatever the source plays, at volume × `volumeScale`.
    void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    void stop();
    /// The clip started by `play` is still running (looping, of unknown length, or not yet over
    /// in real time).
    bool isPlaying() const;

    std::unique_ptr<Component> clone() const override;

private:
    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_playing = false;
    double m_startedAt = 0.0;
};

} // namespace pirrowick::engine
