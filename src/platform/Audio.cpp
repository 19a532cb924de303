/*
 * Drains or filters the recorded sound requests. `takeRequests` swaps them out and leaves the
 * record empty, so `playedClips` sees only what came after the last drain.
 */
#include "platform/Audio.hpp"

namespace pirrowick::engine {

std::vector<SoundRequest> Audio::takeRequests() {
    std::vector<SoundRequest> out;
    out.swap(m_requests);
    return out;
}

std::vector<std::string> Audio::playedClips() const {
    std::vector<std::string> out;
    for (const SoundRequest& r : m_requests) {
        if (r.audible && r.kind != SoundRequest::Kind::Stop) {
            out.push_back(r.clip);
        }
    }
    return out;
}

} // namespace pirrowick::engine
