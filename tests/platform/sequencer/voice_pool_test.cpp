/*
 * Checks how a pool of voices mixes, ends, steals, chokes, mutes and pans strokes. The strokes
 * hold one constant level, so an output value is the sum of level times gain over the sounding
 * voices, and a fade or a lost voice shows directly in the numbers. Mixing also moves the voices
 * forward in time, so the tests alternate starts, mutes and mixes to place events at known frames.
 * Output is interleaved stereo: frame n sits at indexes 2n and 2n + 1.
 */
#include "platform/sequencer/voice_pool.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace tamboro::platform {
namespace {

constexpr int kRate = 48000;

/// A stroke holding `level` for `frames` frames.
SoundSample Flat(float level, int frames) {
    return SoundSample{std::vector<float>(static_cast<std::size_t>(frames), level)};
}

/// The same gain on both channels.
PanGains Both(float gain) {
    return PanGains{gain, gain};
}

std::vector<float> MixFrames(VoicePool& pool, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 0.0f);
    pool.Mix(out.data(), frames);
    return out;
}

TEST(VoicePool, StrokesRingOutToTheirEnd) {
    // VoiceStart takes a pointer to the sample, so each sample is declared before its pool and
    // outlives it.
    const SoundSample stroke = Flat(0.5f, 100);
    VoicePool pool(4, kRate);
    pool.Start(VoiceStart{&stroke, Both(0.5f), 0, -1});
    const std::vector<float> out = MixFrames(pool, 150);
    EXPECT_EQ(out[0], 0.25f);
    // Frame 99 is the stroke's last, here on the right channel: 0.5 * 0.5 = 0.25. Frame 100 is the
    // first silent one.
    EXPECT_EQ(out[2 * 99 + 1], 0.25f);
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_EQ(pool.ActiveVoices(), 0);
}

TEST(VoicePool, FullPoolStealsTheOldestVoiceAndFadesItOut) {
    const SoundSample first = Flat(0.01f, kRate);
    const SoundSample later = Flat(0.1f, kRate);
    VoicePool pool(4, kRate);
    pool.Start(VoiceStart{&first, Both(1.0f), 0, -1});
    // Six starts meet four voices: "first" and three "later" strokes fill the pool, and the last
    // two starts each steal one, first "first" and then the oldest "later". The ten frames mixed
    // in between give the voices different ages.
    for (int i = 0; i < 5; ++i) {
        MixFrames(pool, 10);
        pool.Start(VoiceStart{&later, Both(1.0f), 0, -1});
    }
    // Stolen voices are not counted, although the next mix still hears them fading.
    EXPECT_EQ(pool.ActiveVoices(), 4);
    EXPECT_EQ(pool.Stolen(), 2U);
    // The stolen voices fade within 2 ms; then four "later" voices remain.
    const std::vector<float> out = MixFrames(pool, kRate / 100);
    // Four "later" voices give 0.4, so anything above that comes from the stolen ones.
    EXPECT_GT(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out.back(), 0.4f);
}

TEST(VoicePool, ChokeGroupFadesTheRingingStroke) {
    const SoundSample hat = Flat(0.3f, kRate);
    VoicePool pool(8, kRate);
    pool.Start(VoiceStart{&hat, Both(1.0f), 0, 1});
    MixFrames(pool, 100);
    pool.Start(VoiceStart{&hat, Both(1.0f), 0, 1});
    const std::vector<float> out = MixFrames(pool, kRate / 100);
    // The old and the new stroke both sound in the first frame: 0.3 + 0.3 = 0.6.
    EXPECT_NEAR(out[0], 0.6f, 1e-6f) << "the choked stroke fades, it is not cut";
    EXPECT_FLOAT_EQ(out.back(), 0.3f);
    EXPECT_EQ(pool.ActiveVoices(), 1);
}

TEST(VoicePool, OtherGroupsAndUngroupedStrokesAreNotChoked) {
    const SoundSample stroke = Flat(0.1f, kRate);
    VoicePool pool(8, kRate);
    pool.Start(VoiceStart{&stroke, Both(1.0f), 0, -1});
    pool.Start(VoiceStart{&stroke, Both(1.0f), 0, 2});
    pool.Start(VoiceStart{&stroke, Both(1.0f), 0, 1});
    // These 10 ms outlast a choke's fade, so a wrongly choked voice would be missing from the
    // count.
    MixFrames(pool, kRate / 100);
    EXPECT_EQ(pool.ActiveVoices(), 3);
}

TEST(VoicePool, MuteFadesOnlyThatSequencersVoices) {
    const SoundSample stroke = Flat(0.1f, kRate);
    VoicePool pool(8, kRate);
    pool.Start(VoiceStart{&stroke, Both(1.0f), 0, -1});
    pool.Start(VoiceStart{&stroke, Both(1.0f), 1, -1});
    // The argument matches the third field of VoiceStart, so only the first stroke fades. The 20
    // ms mixed next outlast the fade.
    pool.Mute(0);
    const std::vector<float> out = MixFrames(pool, kRate / 50);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out.back(), 0.1f);
    EXPECT_EQ(pool.ActiveVoices(), 1);
}

// A second fade (a choke or a steal during a mute) continues from the level the first one
// reached; restarting from the voice's full gain would jump back up.
TEST(VoicePool, ALaterFadeContinuesFromTheLevelReached) {
    const SoundSample ringing = Flat(0.5f, kRate);
    // A silent stroke can choke the ringing one without adding to the output, which leaves the
    // fade alone in the buffer.
    const SoundSample silent = Flat(0.0f, kRate);
    VoicePool pool(8, kRate);
    pool.Start(VoiceStart{&ringing, Both(1.0f), 0, 1});
    pool.Mute(0); // a 10 ms fade: 480 frames
    const std::vector<float> muting = MixFrames(pool, 240);
    EXPECT_NEAR(muting.back(), 0.25f, 0.01f) << "half way down";
    pool.Start(VoiceStart{&silent, Both(1.0f), 1, 1}); // chokes: a 4 ms fade
    const std::vector<float> choked = MixFrames(pool, kRate / 100);
    EXPECT_LE(choked[0], muting.back()) << "no jump back up";
    EXPECT_NEAR(choked[0], 0.25f, 0.01f);
    EXPECT_EQ(choked[2 * 192], 0.0f) << "gone after the 4 ms choke";
    // Left and right fade together.
    for (std::size_t i = 0; i < choked.size(); i += 2) {
        ASSERT_EQ(choked[i], choked[i + 1]) << i;
    }
}

TEST(VoicePool, PanGainsApplyPerChannel) {
    const SoundSample stroke = Flat(0.5f, 100);
    VoicePool pool(4, kRate);
    pool.Start(VoiceStart{&stroke, PanGains{0.8f, 0.2f}, 0, -1});
    const std::vector<float> out = MixFrames(pool, 100);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[1], 0.1f);
}

TEST(VoicePool, MixingInPiecesEqualsMixingAtOnce) {
    const SoundSample stroke = Flat(0.2f, 3000);
    VoicePool whole(4, kRate);
    VoicePool pieces(4, kRate);
    for (VoicePool* pool : {&whole, &pieces}) {
        pool->Start(VoiceStart{&stroke, Both(1.0f), 0, 1});
        pool->Start(VoiceStart{&stroke, Both(0.5f), 0, -1});
        pool->Mute(0);
    }
    const std::vector<float> expected = MixFrames(whole, 1000);
    std::vector<float> actual;
    // The pieces add up to 1000 frames and cut the mute's 480-frame fade after frames 1, 8 and
    // 308. The comparison is exact, so a fade must not depend on where a buffer begins.
    for (const int frames : {1, 7, 300, 692}) {
        const std::vector<float> part = MixFrames(pieces, frames);
        actual.insert(actual.end(), part.begin(), part.end());
    }
    EXPECT_EQ(actual, expected);
}

} // namespace
} // namespace tamboro::platform
