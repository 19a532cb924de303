/*
 * Checks the synthesised game sounds and the bank that plays them. The synth tests work on raw
 * samples alone, measuring length, loudness and edges, then comparing the clips pairwise. The bank
 * tests first map clip names to sound kinds, then open a real bank and walk it through playing,
 * pausing, resuming and stopping. That last test depends on its order, because each count follows
 * from the calls before it.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "SoundBank.hpp"
#include "SoundSynth.hpp"

namespace pirrowick::app {
namespace {

TEST(SoundSynthTest, EveryClipIsAShortAudibleSoundWithQuietEdges) {
    const auto clips = SoundSynth::all();
    ASSERT_EQ(clips.size(), 8u);
    for (const SoundClip& clip : clips) {
        SCOPED_TRACE(clip.name);
        EXPECT_GT(clip.durationSec(), 0.03);
        EXPECT_LT(clip.durationSec(), 2.0);
        // Peak and energy are gathered in one pass. Samples are widened to int before abs, and the
        // squares are summed as double, since a sum of 16-bit squares would soon overflow an int.
        int peak = 0;
        double energy = 0.0;
        for (std::int16_t s : clip.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_GT(peak, 20000);            // clearly audible
        // Integer arithmetic: 32767 * 85 / 100 is 27851, so the peak must lie between 20001 and
        // 27850.
        EXPECT_LT(peak, 32767 * 85 / 100); // never clipped
        // Root mean square of the samples. It catches a clip that is nearly silent apart from one
        // loud spike, which the peak check would accept.
        EXPECT_GT(std::sqrt(energy / clip.samples.size()), 1000.0);
        // No click at either end: the clip starts and ends at (near) silence.
        EXPECT_LT(std::abs(clip.samples.front()), 200);
        EXPECT_LT(std::abs(clip.samples.back()), 200);
    }
    // Deterministic: the same samples every time.
    EXPECT_EQ(SoundSynth::ringFalling().samples, SoundSynth::ringFalling().samples);
}

TEST(SoundSynthTest, ClipsDifferFromEachOther) {
    const auto clips = SoundSynth::all();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a clip with itself; 8 clips give 28
        // pairs.
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            EXPECT_NE(clips[i].samples, clips[j].samples) << clips[i].name << " vs " << clips[j].name;
            EXPECT_NE(clips[i].name, clips[j].name);
        }
    }
}

TEST(SoundBankTest, GameClipNamesMapOntoTheirSounds) {
    EXPECT_EQ(SoundBank::kindFor("UpwardClickSound"), SoundKind::Lift);
    EXPECT_EQ(SoundBank::kindFor("DownwardClickSound"), SoundKind::Drop);
    EXPECT_EQ(SoundBank::kindFor("RingFalling"), SoundKind::RingFalling);
    EXPECT_EQ(SoundBank::kindFor("poleCompletedSound"), SoundKind::PoleCompleted);
    EXPECT_EQ(SoundBank::kindFor("winningSound"), SoundKind::Winning);
    EXPECT_EQ(SoundBank::kindFor("NewPoleSound"), SoundKind::NewPole);
    EXPECT_EQ(SoundBank::kindFor("tickClip"), SoundKind::MapTick);
    // The same name in capitals must find the same sound, so matching ignores case here.
    EXPECT_EQ(SoundBank::kindFor("TICKCLIP"), SoundKind::MapTick);
    EXPECT_FALSE(SoundBank::kindFor("thunder"));
    EXPECT_FALSE(SoundBank::kindFor(""));
}

TEST(SoundBankTest, PauseSilencesWhatPlaysAndWhatWouldStart) {
    auto bank = SoundBank::open();
    ASSERT_NE(bank, nullptr) << "the dummy audio driver should always open";

    EXPECT_TRUE(bank->play(SoundKind::Winning));
    EXPECT_TRUE(bank->play("RingFalling"));
    EXPECT_EQ(bank->playingCount(), 2);
    EXPECT_EQ(bank->pausedCount(), 0);

    bank->setPaused(true);
    // Compared with the playing count rather than 2: paused sounds still count as playing.
    EXPECT_EQ(bank->pausedCount(), bank->playingCount()); // everything that plays is paused
    EXPECT_FALSE(bank->play(SoundKind::Lift));            // and nothing new starts
    EXPECT_FALSE(bank->play("NewPoleSound"));
    EXPECT_LE(bank->playingCount(), 2);

    bank->setPaused(false);
    EXPECT_EQ(bank->pausedCount(), 0);
    EXPECT_TRUE(bank->play(SoundKind::Lift));

    bank->stopAll();
    EXPECT_EQ(bank->playingCount(), 0);
    // The pause was lifted above, so this refusal comes from the unknown name and not from a
    // paused bank.
    EXPECT_FALSE(bank->play("no such clip"));
}

} // namespace
} // namespace pirrowick::app
