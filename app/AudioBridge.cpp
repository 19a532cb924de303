/*
 * Passes the engine's pause state to the sound bank, then plays the requests that are due.
 */
#include "AudioBridge.hpp"

#include "SoundBank.hpp"
#include "platform/Audio.hpp"
#include "platform/Engine.hpp"

namespace pirrowick::app {

void AudioBridge::sync(engine::Engine& engine) {
    m_started = 0;
    const bool paused = engine.audio().isPaused();
    if (m_bank != nullptr) {
        m_bank->setPaused(paused);
    }
    for (const engine::SoundRequest& request : engine.audio().takeRequests()) {
        if (m_bank == nullptr || paused || !request.audible || request.kind == engine::SoundRequest::Kind::Stop) {
            continue; // the game's clips are short: a stop needs no action
        }
        // A clip counts as started only when play returns true, so startedLastSync can be lower
        // than the number of requests.
        if (m_bank->play(request.clip, request.volume)) {
            ++m_started;
        }
    }
}

} // namespace pirrowick::app
