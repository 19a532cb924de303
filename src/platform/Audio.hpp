#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pirrowick::engine {

/// One request made of the sound output.
struct SoundRequest {
    enum class Kind { Play, OneShot, Stop };
    Kind kind = Kind::Play;
    std::string clip;
    /// Name of the object whose source made the request.
    std::string source;
    float volume = 1.0f;
    bool loop = false;
    /// False while the global pause is on: the front end plays nothing for it.
    bool audible = true;
    std::int64_t frame = 0;
};

/// The engine's sound output: every request of every `AudioSource` is recorded in order (tests
/// read them; the desktop front end drains them with `takeRequests` and plays the audible ones).
/// The global pause silences all sources at once, as the engine's audio listener pause does.
class Audio final {
public:
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }

    void record(SoundRequest request) { m_requests.push_back(std::move(request)); }
    const std::vector<SoundRequest>& requests() const { return m_requests; }
    /// Hands the recorded requests over and forgets them.
    std::vector<SoundRequest> takeRequests();
    void clear() { m_requests.clear(); }
    /// The clip names of the audible play and one-shot requests, in order.
    std::vector<std::string> playedClips() const;

private:
    bool m_paused = false;
    std::vector<SoundRequest> m_requests;
};

} // namespace pirrowick::engine
