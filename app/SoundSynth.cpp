#include "SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pirrowick::app {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeak = 0.8;          // loudest sample, as a fraction of full scale
constexpr double kEdgeFadeSec = 0.003; // fade in and out so no clip starts or ends with a click

/// A floating-point buffer that tones are mixed into, turned into 16-bit samples at the end.
class Mix {
public:
    explicit Mix(double durationSec)
        : m_buffer(static_cast<std::size_t>(durationSec * SoundSynth::kSampleRate), 0.0) {}

    /// A tone whose frequency glides from `fromHz` to `toHz`, with an exponential decay of time
    /// constant `decaySec` after an `attackSec` rise, starting at `startSec`.
    void tone(double startSec, double lengthSec, double fromHz, double toHz, double gain, double attackSec,
              double decaySec) {
        const auto first = static_cast<std::size_t>(startSec * SoundSynth::kSampleRate);
        const auto count = static_cast<std::size_t>(lengthSec * SoundSynth::kSampleRate);
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < m_buffer.size(); ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kSampleRate;
            const double hz = fromHz + (toHz - fromHz) * (t / lengthSec);
            phase += kTwoPi * hz / SoundSynth::kSampleRate;
            const double attack = attackSec > 0.0 ? std::min(1.0, t / attackSec) : 1.0;
            const double envelope = attack * std::exp(-t / decaySec);
            m_buffer[first + i] += gain * envelope * std::sin(phase);
        }
    }

    /// A bell-like note: a fundamental with two softer inharmonic partials.
    void bell(double startSec, double lengthSec, double hz, double gain, double decaySec) {
        tone(startSec, lengthSec, hz, hz, gain, 0.004, decaySec);
        tone(startSec, lengthSec, hz * 2.01, hz * 2.01, gain * 0.35, 0.004, decaySec * 0.6);
        tone(startSec, lengthSec, hz * 3.02, hz * 3.02, gain * 0.15, 0.004, decaySec * 0.35);
    }

    /// Noise shaped by a one-pole low-pass filter whose cut-off glides, with a rise and a fall.
    void noise(double startSec, double lengthSec, double fromCutHz, double toCutHz, double gain) {
        const auto first = static_cast<std::size_t>(startSec * SoundSynth::kSampleRate);
        const auto count = static_cast<std::size_t>(lengthSec * SoundSynth::kSampleRate);
        std::uint32_t state = 0x2545F491u; // fixed seed: the same clip every run
        double filtered = 0.0;
        for (std::size_t i = 0; i < count && first + i < m_buffer.size(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const double white = static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
            const double t = static_cast<double>(i) / static_cast<double>(count);
            const double cut = fromCutHz + (toCutHz - fromCutHz) * t;
            const double alpha = 1.0 - std::exp(-kTwoPi * cut / SoundSynth::kSampleRate);
            filtered += alpha * (white - filtered);
            const double envelope = std::sin(std::numbers::pi * t); // swell and fade
            m_buffer[first + i] += gain * envelope * filtered;
        }
    }

    SoundClip finish(std::string name) const {
        // Fade the edges first, then scale so the loudest sample sits at the peak level.
        std::vector<double> faded = m_buffer;
        const auto fade = static_cast<std::size_t>(kEdgeFadeSec * SoundSynth::kSampleRate);
        for (std::size_t i = 0; i < faded.size(); ++i) {
            if (i < fade) {
                faded[i] *= static_cast<double>(i) / static_cast<double>(fade);
            } else if (faded.size() - i <= fade) {
                faded[i] *= static_cast<double>(faded.size() - i - 1) / static_cast<double>(fade);
            }
        }
        double loudest = 0.0;
        for (double v : faded) {
            loudest = std::max(loudest, std::abs(v));
        }
        const double scale = loudest > 0.0 ? kPeak / loudest : 0.0;
        SoundClip clip{std::move(name), {}};
        clip.samples.resize(faded.size());
        for (std::size_t i = 0; i < faded.size(); ++i) {
            clip.samples[i] = static_cast<std::int16_t>(std::lround(faded[i] * scale * 32767.0));
        }
        return clip;
    }

private:
    std::vector<double> m_buffer;
};

// Note frequencies (equal temperament, A4 = 440 Hz).
constexpr double kC5 = 523.25;
constexpr double kE5 = 659.25;
constexpr double kG5 = 783.99;
constexpr double kA5 = 880.00;
constexpr double kC6 = 1046.50;
constexpr double kE6 = 1318.51;
constexpr double kG6 = 1567.98;

} // namespace

double SoundClip::durationSec() const {
    return static_cast<double>(samples.size()) / SoundSynth::kSampleRate;
}

SoundClip SoundSynth::liftClick() {
    // A short, bright, upward pluck: the ring leaves its slot.
    Mix mix(0.09);
    mix.tone(0.0, 0.09, 1500.0, 2600.0, 1.0, 0.001, 0.018);
    mix.tone(0.0, 0.05, 4200.0, 4600.0, 0.25, 0.0005, 0.006);
    return mix.finish("lift");
}

SoundClip SoundSynth::dropClick() {
    // A lower, downward knock: the ring settles back.
    Mix mix(0.11);
    mix.tone(0.0, 0.11, 1300.0, 700.0, 1.0, 0.001, 0.025);
    mix.tone(0.0, 0.04, 3100.0, 2500.0, 0.2, 0.0005, 0.005);
    return mix.finish("drop");
}

SoundClip SoundSynth::ringFalling() {
    // Wooden rings clacking onto a pole: three damped knocks, each a little lower.
    Mix mix(0.42);
    const double knocks[] = {0.0, 0.12, 0.24};
    const double pitches[] = {820.0, 700.0, 610.0};
    for (int i = 0; i < 3; ++i) {
        mix.tone(knocks[i], 0.16, pitches[i] * 1.06, pitches[i], 0.9, 0.001, 0.03);
        mix.tone(knocks[i], 0.05, pitches[i] * 3.4, pitches[i] * 3.2, 0.25, 0.0005, 0.008);
        mix.noise(knocks[i], 0.02, 6000.0, 2000.0, 0.3);
    }
    return mix.finish("ringFalling");
}

SoundClip SoundSynth::poleCompleted() {
    // A rising major arpeggio of bells.
    Mix mix(0.9);
    mix.bell(0.00, 0.9, kC5, 0.8, 0.35);
    mix.bell(0.09, 0.81, kE5, 0.8, 0.35);
    mix.bell(0.18, 0.72, kG5, 0.8, 0.4);
    mix.bell(0.27, 0.63, kC6, 0.9, 0.45);
    return mix.finish("poleCompleted");
}

SoundClip SoundSynth::winning() {
    // A short fanfare: a run up to a held chord.
    Mix mix(1.7);
    const double run[] = {kC5, kE5, kG5, kC6, kE6};
    for (int i = 0; i < 5; ++i) {
        mix.bell(0.11 * i, 0.5, run[i], 0.7, 0.2);
    }
    const double chord[] = {kC6, kE6, kG6, kG5};
    for (double hz : chord) {
        mix.bell(0.6, 1.1, hz, 0.6, 0.55);
    }
    mix.tone(0.6, 1.1, kA5 / 2.0, kC5 / 2.0, 0.3, 0.02, 0.5);
    return mix.finish("winning");
}

SoundClip SoundSynth::newPole() {
    // A puff of air with a rising shimmer: the extra pole appears.
    Mix mix(0.6);
    mix.noise(0.0, 0.45, 400.0, 5000.0, 1.0);
    mix.tone(0.08, 0.5, 600.0, 1500.0, 0.45, 0.05, 0.25);
    mix.bell(0.35, 0.25, kG6, 0.25, 0.1);
    return mix.finish("newPole");
}

SoundClip SoundSynth::mapTick() {
    // A crisp, tiny tick: a platform gets its check mark.
    Mix mix(0.05);
    mix.tone(0.0, 0.05, 3200.0, 2800.0, 1.0, 0.0005, 0.008);
    return mix.finish("mapTick");
}

SoundClip SoundSynth::menuClick() {
    // A soft, round click for the framework's buttons.
    Mix mix(0.07);
    mix.tone(0.0, 0.07, 900.0, 650.0, 1.0, 0.001, 0.015);
    return mix.finish("click");
}

std::vector<SoundClip> SoundSynth::all() {
    std::vector<SoundClip> clips;
    clips.push_back(liftClick());
    clips.push_back(dropClick());
    clips.push_back(ringFalling());
    clips.push_back(poleCompleted());
    clips.push_back(winning());
    clips.push_back(newPole());
    clips.push_back(mapTick());
    clips.push_back(menuClick());
    return clips;
}

} // namespace pirrowick::app
