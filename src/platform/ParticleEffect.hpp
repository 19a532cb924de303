#pragma once

#include "platform/Component.hpp"

#include <string>
#include <utility>

namespace pirrowick::engine {

/// A visual effect (confetti, sparkle, puff) that plays when its object is activated, as effects
/// placed in a scene do; the front end draws it by `effectName` while it plays. Re-activating the
/// object plays it again.
class ParticleEffect final : public Component {
public:
    ParticleEffect() = default;
    explicit ParticleEffect(std::string effectName, float durationSec = 1.0f)
        : m_effectName(std::move(effectName)), m_duration(durationSec) {}

    const std::string& effectName() const { return m_effectName; }
    float durationSec() const { return m_duration; }
    void setDurationSec(float seconds) { m_duration = seconds; }
    bool loops() const { return m_loop; }
    void setLoops(bool loop) { m_loop = loop; }
    bool playsOnEnable() const { return m_playOnEnable; }
    void setPlaysOnEnable(bool play) { m_playOnEnable = play; }

    void play();
    void stop() { m_playing = false; }
    bool isPlaying() const { return m_playing && isActiveAndEnabled(); }
    /// Seconds since the current play began.
    float playTime() const { return static_cast<float>(m_elapsed); }
    /// How many times it has started playing.
    int playCount() const { return m_playCount; }

    std::unique_ptr<Component> clone() const override;

protected:
    void onEnable() override;
    void onDisable() override { m_playing = false; }
    void update() override;

private:
    std::string m_effectName;
    float m_duration = 1.0f;
    bool m_loop = false;
    bool m_playOnEnable = true;
    bool m_playing = false;
    double m_elapsed = 0.0;
    int m_playCount = 0;
};

} // namespace pirrowick::engine
