/*
 * Tracks how long an effect has been playing; enabling starts it and each update adds frame time
 * until the duration is reached.
 */
#include "platform/ParticleEffect.hpp"

#include "platform/Engine.hpp"

namespace pirrowick::engine {

void ParticleEffect::play() {
    m_playing = true;
    m_elapsed = 0.0;
    ++m_playCount;
}

void ParticleEffect::onEnable() {
    if (m_playOnEnable) {
        play();
    }
}

void ParticleEffect::update() {
    if (!m_playing) {
        return;
    }
    m_elapsed += engine().time().deltaTimeExact();
    // The tolerance keeps summed rounding errors from costing an extra frame. A looping effect
    // skips this, and its elapsed time keeps growing.
    if (!m_loop && m_elapsed + Time::kEpsilonSec >= static_cast<double>(m_duration)) {
        m_playing = false;
    }
}

std::unique_ptr<Component> ParticleEffect::clone() const {
    auto copy = std::make_unique<ParticleEffect>(*this);
    copy->m_playing = false;
    copy->m_elapsed = 0.0;
    copy->m_playCount = 0;
    return copy;
}

} // namespace pirrowick::engine
