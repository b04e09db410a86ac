// The sound bank's pool of one-shot sources and the fixed groove, in lockstep with the
// offline audio as `render --mode groove` runs them.

#include "app/audio/bpm_clock.h"
#include "app/audio/play_sounds.h"
#include "app/audio/sound_manager.h"
#include "app/scenes/groove_scene.h"
#include "platform/engine.h"
#include "platform/sequencer.h"
#include "tests/platform/sequencer/sequencer_test_kit.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

constexpr int kRate = 48000;
// 48000 / 60 = 800 samples for each frame of the tests.
constexpr std::int64_t kFrameSamples = kRate / 60;

// Runs sound and engine on one timeline, so that a test can state the exact sample of a note.
class Lockstep : public ::testing::Test {
protected:
    // Half-second strokes, so sounds a few frames apart overlap.
    platform::OfflineAudio audio{platform::testing::SyntheticKit(kRate, kRate / 2), 256};
    // Declared after the audio and so destroyed before it, because components in the engine hold a
    // pointer to the audio system.
    platform::Engine engine;

    void Frame() {
        // Sound is rendered before the tick, so a sound started in or just after frame n begins at
        // sample n * 800.
        audio.RenderFrames(kFrameSamples);
        engine.Tick(1.0 / 60.0);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    SoundManager& AddManager(std::int32_t bankSize) {
        auto& manager = engine.CreateObject("SoundManager").AddComponent<SoundManager>();
        // Set before the first frame, in which the manager makes its sources from this size.
        manager.bankSize = bankSize;
        manager.output = &audio.System();
        return manager;
    }
};

struct PoolCase {
    std::string name;
    std::int32_t bankSize;
    int overlappingSounds;
    std::size_t poolAfterwards;
};

// Test names show the case's name, not its bytes.
void PrintTo(const PoolCase& tested, std::ostream* out) {
    *out << tested.name;
}

class SoundManagerPool : public Lockstep, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(SoundManagerPool, GrowsByOneSourceWhenAllAreBusy) {
    const PoolCase& pool = GetParam();
    SoundManager& manager = AddManager(pool.bankSize);
    Frame(); // first activation: the sources made up front
    // A negative size counts as zero.
    EXPECT_EQ(manager.soundClips.size(), static_cast<std::size_t>(std::max(pool.bankSize, 0)));
    for (int i = 0; i < pool.overlappingSounds; ++i) {
        // Sounds start one frame apart and last 30 frames, so they all overlap and each needs its
        // own source: with 2 sources, the third sound makes a third.
        manager.PlaySound(platform::AudioClip{60 + i % 2}, 1.0f);
        Frame();
    }
    ASSERT_EQ(manager.soundClips.size(), pool.poolAfterwards);
    const auto& children = manager.Object().Children();
    ASSERT_EQ(children.size(), pool.poolAfterwards);
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->Name(), "sound");
        EXPECT_EQ(children[i]->GetComponent<platform::AudioSource>(), manager.soundClips[i].Get())
            << "the pool keeps creation order";
    }
    // One event per sound: a busy pool grows and drops none.
    EXPECT_EQ(audio.Events().size(), static_cast<std::size_t>(pool.overlappingSounds));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundManagerPool,
                         ::testing::Values(PoolCase{"TwoSourcesThreeSounds", 2, 3, 3},
                                           PoolCase{"ThreeSourcesOneSound", 3, 1, 3},
                                           PoolCase{"NoSourcesUpFront", 0, 1, 1},
                                           PoolCase{"NegativeBankSizeMakesNone", -4, 2, 2}),
                         [](const auto& param) { return param.param.name; });

TEST_F(Lockstep, TheFirstSourceThatIsNotPlayingTakesTheSound) {
    SoundManager& manager = AddManager(3);
    Frame();
    manager.PlaySound(platform::AudioClip{60}, 1.0f); // source 0
    Frames(20);
    manager.PlaySound(platform::AudioClip{61}, 0.5f); // source 1, while 0 still rings
    Frames(15);                                       // 0 has ended, 1 has not
    // Strokes last 24000 / 800 = 30 frames. Source 0 rang from frame 1 to 31 and source 1 rings
    // from 21 to 51, so now, after frame 36, source 0 is free and comes first in the pool.
    manager.PlaySound(platform::AudioClip{62}, 0.25f);
    EXPECT_TRUE(manager.soundClips[0]->IsPlaying());
    EXPECT_EQ(manager.soundClips[0]->clip, platform::AudioClip{62});
    EXPECT_FLOAT_EQ(manager.soundClips[0]->volume, 0.25f);
    EXPECT_EQ(manager.soundClips[1]->clip, platform::AudioClip{61});
    EXPECT_FALSE(manager.soundClips[2]->IsPlaying());
    Frame();
    EXPECT_EQ(manager.soundClips.size(), 3u) << "a free source was there: no growth";
    const std::vector<platform::NoteEvent>& events = audio.Events();
    // 1 + 20 frames ran before the second sound and 15 more before the third, which puts them at
    // samples 16800 and 28800.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1],
              (platform::NoteEvent{21 * kFrameSamples, platform::kOneShotSequencer, 61, 0.5f}));
    EXPECT_EQ(events[2].sample, 36 * kFrameSamples);
}

// With c the clock's sixteenth-of-a-beat count: hi-hat on even c, kick when c is a
// multiple of 8, snare when c mod 16 is 4 or 12; each on the sample of its tick's frame.
TEST_F(Lockstep, TheGroovePlaysItsFixedPatternOnTheClockTicks) {
    RegisterGrooveScene(engine, GrooveSettings{120.0f, 2, &audio.System()});
    engine.LoadSceneNow("Groove");
    std::map<std::int64_t, std::int32_t> tickAtSample;
    // 64 ticks of 0.03125 s are 2 s, four rounds of the 16-tick pattern.
    while (BpmClock::beatCountD16 < 64) {
        Frame();
        if (BpmClock::beatD16) {
            // The number of samples rendered so far, which is where sounds started in this tick
            // begin.
            tickAtSample[static_cast<std::int64_t>(engine.FrameCount()) * kFrameSamples] =
                BpmClock::beatCountD16;
        }
    }
    // Renders the sounds started on the last tick, which have no event yet.
    Frame();

    std::map<std::int64_t, std::vector<int>> keysAt;
    for (const platform::NoteEvent& event : audio.Events()) {
        keysAt[event.sample].push_back(event.key);
        EXPECT_EQ(event.velocity, 1.0f);
    }
    std::map<std::int64_t, std::vector<int>> expected;
    for (const auto& [sample, c] : tickAtSample) {
        // The order within one sample counts too, hi-hat first: tick 4 gives 62, 61 and tick 8
        // gives 62, 60.
        std::vector<int> keys;
        if (c % 2 == 0) {
            keys.push_back(62);
        }
        if (c % 8 == 0) {
            keys.push_back(60);
        }
        if (c % 16 == 4 || c % 16 == 12) {
            keys.push_back(61);
        }
        // Odd counts play nothing, and keysAt has no entry for a silent sample.
        if (!keys.empty()) {
            expected[sample] = keys;
        }
    }
    EXPECT_EQ(keysAt, expected);
    // One entry for each tick from 1 to 64, so no two fell into the same frame.
    EXPECT_EQ(tickAtSample.size(), 64u);
    const auto* groove = engine.FindScene("Groove")->RootObjects()[0];
    const auto* manager = groove->GetComponentInChildren<SoundManager>();
    // The 16 ticks that one stroke lasts hold 8 hi-hats, 2 kicks and 2 snares, more than 2 sources
    // can play at once.
    EXPECT_GT(manager->soundClips.size(), 2u) << "half-second strokes overlap: the pool grew";
}

} // namespace
} // namespace tamboro
