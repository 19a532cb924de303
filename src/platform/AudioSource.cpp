/*
 * Turns playback calls into requests on the engine's `Audio`, stamped with the frame and the pause
 * state. No playback is observed: `isPlaying` works from the flag and start time set by `play`.
 */
#include "platform/AudioSource.hpp"

#include "platform/Engine.hpp"

#include <algorithm>

namespace pirrowick::engine {

void AudioSource::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::play() {
    if (!m_clip) {
        return;
    }
    Engine& e = engine();
    m_playing = true;
    m_startedAt = e.time().unscaledTime();
    e.audio().record({SoundRequest::Kind::Play, m_clip->name(), gameObject().name(), m_volume, m_loop,
                      !e.audio().isPaused(), e.time().frameCount()});
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) {
        return;
    }
    Engine& e = engine();
    e.audio().record({SoundRequest::Kind::OneShot, clip->name(), gameObject().name(),
                      std::clamp(m_volume * volumeScale, 0.0f, 1.0f), false, !e.audio().isPaused(),
                      e.time().frameCount()});
}

void AudioSource::stop() {
    // The flag stays set when a clip runs out by itself, so a later stop is still recorded once.
    if (!m_playing) {
        return;
    }
    m_playing = false;
    Engine& e = engine();
    e.audio().record({SoundRequest::Kind::Stop, m_clip ? m_clip->name() : std::string{}, gameObject().name(),
                      m_volume, m_loop, !e.audio().isPaused(), e.time().frameCount()});
}

bool AudioSource::isPlaying() const {
    if (!m_playing || !m_clip) {
        return false;
    }
    if (m_loop || m_clip->lengthSec() <= 0.0f) {
        return true;
    }
    // A 2-second clip started at 10 is playing at 11.5 and over at 12; the epsilon absorbs
    // rounding just short of the end.
    return engine().time().unscaledTime() - m_startedAt + Time::kEpsilonSec <
           static_cast<double>(m_clip->lengthSec());
}

std::unique_ptr<Component> AudioSource::clone() const {
    auto copy = std::make_unique<AudioSource>(*this);
    // The copy shares the clip and settings but has started nothing itself.
    copy->m_playing = false;
    return copy;
}

} // namespace pirrowick::engine
