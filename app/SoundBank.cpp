/*
 * Opens a mono 16-bit SDL_mixer device, wraps each synthesised clip in a chunk and starts chunks
 * on free channels. A request by clip name goes through kindFor to a SoundKind, whose value then
 * indexes m_clips and m_chunks alike. The bank owns the audio subsystem from open until its
 * destructor, and m_paused makes play refuse new sounds while the channels already in use are
 * held.
 */
#include "SoundBank.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>
#include <cctype>

#include "platform/Log.hpp"

namespace pirrowick::app {

namespace {

using engine::Log;

// At most this many clips overlap; play drops a further one instead of cutting off a sound.
constexpr int kChannels = 24;
constexpr int kChunkSamples = 512; // ~12 ms of latency at 44.1 kHz

struct Alias {
    std::string_view name;
    SoundKind kind;
};

// The clip names the game's sound sources carry, and the names of the kinds themselves.
constexpr std::array kAliases = {
    Alias{"UpwardClickSound", SoundKind::Lift},       Alias{"lift", SoundKind::Lift},
    Alias{"DownwardClickSound", SoundKind::Drop},     Alias{"drop", SoundKind::Drop},
    Alias{"RingFalling", SoundKind::RingFalling},     Alias{"ringFalling", SoundKind::RingFalling},
    Alias{"poleCompletedSound", SoundKind::PoleCompleted}, Alias{"poleCompleted", SoundKind::PoleCompleted},
    Alias{"winningSound", SoundKind::Winning},        Alias{"winning", SoundKind::Winning},
    Alias{"NewPoleSound", SoundKind::NewPole},        Alias{"newPole", SoundKind::NewPole},
    Alias{"tickClip", SoundKind::MapTick},            Alias{"mapTick", SoundKind::MapTick},
    Alias{"tick", SoundKind::MapTick},                Alias{"click", SoundKind::Click},
    Alias{"clickSound", SoundKind::Click},            Alias{"soundSource", SoundKind::Click},
    Alias{"UpwardClick", SoundKind::Lift},            Alias{"DownwardClick", SoundKind::Drop},
    Alias{"PoleCompleted", SoundKind::PoleCompleted}, Alias{"Winning", SoundKind::Winning},
    Alias{"NewPole", SoundKind::NewPole},             Alias{"MenuClick", SoundKind::Click},
};

// Compares whole names regardless of letter case, so "CLICK" matches "click". The casts are needed
// because tolower is undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::optional<SoundKind> SoundBank::kindFor(std::string_view clipName) {
    for (const Alias& alias : kAliases) {
        if (sameName(alias.name, clipName)) {
            return alias.kind;
        }
    }
    return std::nullopt;
}

std::unique_ptr<SoundBank> SoundBank::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("frontend: no audio (") + SDL_GetError() + "); the game runs silently");
        return nullptr;
    }
    // Allow no changes: SDL converts from our mono 16-bit clips to whatever the device wants.
    if (Mix_OpenAudioDevice(SoundSynth::kSampleRate, AUDIO_S16SYS, 1, kChunkSamples, nullptr, 0) != 0) {
        Log::warning(std::string("frontend: cannot open the audio device (") + Mix_GetError() +
                     "); the game runs silently");
        // Undoes the subsystem start here, since no bank exists whose destructor could do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SoundBank> bank(new SoundBank());
    // The order of these clips must match SoundKind, because lookups use the enum's value: NewPole
    // is 5 and has to find the sixth clip.
    bank->m_clips = SoundSynth::all();
    for (SoundClip& clip : bank->m_clips) {
        auto* bytes = reinterpret_cast<Uint8*>(clip.samples.data());
        const auto length = static_cast<Uint32>(clip.samples.size() * sizeof(std::int16_t));
        // The chunk points at the clip's samples without copying them, so m_clips must stay
        // untouched while chunks exist. A null result is stored too, which keeps later indices in
        // step.
        bank->m_chunks.push_back(Mix_QuickLoad_RAW(bytes, length));
    }
    return bank;
}

SoundBank::~SoundBank() {
    // Sounds stop before their chunks are freed, and chunks are freed before the device closes.
    // The samples outlast both, because members are destroyed after this body.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : m_chunks) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SoundClip& SoundBank::clip(SoundKind kind) const {
    return m_clips[static_cast<std::size_t>(kind)];
}

bool SoundBank::play(SoundKind kind, float volume) {
    if (m_paused) {
        return false;
    }
    Mix_Chunk* chunk = m_chunks[static_cast<std::size_t>(kind)];
    if (chunk == nullptr) {
        return false;
    }
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        return false; // every channel busy: drop this one
    }
    // Set on each play, because a channel keeps the volume of its previous clip. A volume of 0.5
    // becomes 64 out of 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return true;
}

bool SoundBank::play(std::string_view clipName, float volume) {
    const auto kind = kindFor(clipName);
    if (!kind) {
        // emplace reports true only for a name not yet in the set, so a repeated unknown name
        // stays quiet.
        if (m_unknownNames.emplace(clipName).second) {
            Log::warning("frontend: no sound for the clip '" + std::string(clipName) + "'");
        }
        return false;
    }
    return play(*kind, volume);
}

void SoundBank::setPaused(bool paused) {
    if (paused == m_paused) {
        return;
    }
    m_paused = paused;
    if (paused) {
        // Held channels keep their position, and Mix_Resume continues from there.
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

int SoundBank::playingCount() const {
    return Mix_Playing(-1);
}

int SoundBank::pausedCount() const {
    return Mix_Paused(-1);
}

void SoundBank::stopAll() {
    Mix_HaltChannel(-1);
}

} // namespace pirrowick::app
