/*
 * Checks how a beat position is read between audio callbacks. The first tests pass hand-made
 * snapshots to the pure functions, which advance from a block's start by elapsed time and, for the
 * heard beat, subtract the output latency. The later ones drive a whole audio system block by
 * block and read its clock, which adds state: a reading never falls back, except through a reset.
 */
#include "platform/sequencer/audio_engine.h"
#include "tests/platform/sequencer/sequencer_test_kit.h"

#include <chrono>
#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

constexpr int kRate = 48000;
constexpr std::int64_t kSecond = 1'000'000'000;

BeatSnapshot Block(double startBeat, double tempo, std::int64_t frames, std::int64_t callback) {
    BeatSnapshot snapshot;
    snapshot.startBeat = startBeat;
    snapshot.tempo = tempo;
    snapshot.blockFrames = frames;
    snapshot.callbackNanos = callback;
    return snapshot;
}

TEST(InterpolateBeat, AdvancesAtTheBlocksTempoBetweenCallbacks) {
    const BeatSnapshot block = Block(2.0, 120.0, 480, kSecond); // a 10 ms block
    EXPECT_DOUBLE_EQ(InterpolateBeat(block, kSecond, kRate), 2.0);
    // 120 bpm is 2 beats per second, so 5 ms adds 0.01 beats.
    EXPECT_DOUBLE_EQ(InterpolateBeat(block, kSecond + kSecond / 200, kRate), 2.01);
    EXPECT_DOUBLE_EQ(InterpolateBeat(block, kSecond + kSecond / 100, kRate), 2.02);
}

TEST(InterpolateBeat, NeverRunsMoreThanOneBlockPastTheNextBlocksStart) {
    const BeatSnapshot block = Block(2.0, 120.0, 480, kSecond);
    // 20 ms is two blocks, or 0.04 beats, which is the furthest a reading may go. The next line
    // shows it staying there when callbacks stop for 4 s.
    EXPECT_DOUBLE_EQ(InterpolateBeat(block, kSecond + kSecond / 50, kRate), 2.04);
    EXPECT_DOUBLE_EQ(InterpolateBeat(block, 5 * kSecond, kRate), 2.04);
}

TEST(InterpolateBeat, ATimeBeforeTheCallbackReadsTheBlockStart) {
    EXPECT_DOUBLE_EQ(InterpolateBeat(Block(2.0, 120.0, 480, kSecond), kSecond / 2, kRate), 2.0);
}

TEST(HeardBeat, LagsTheRenderedBeatByTheOutputLatencyAtTheBlocksTempo) {
    // Two 256-frame blocks queued ahead of the speaker at 120 bpm: 512 / 48000 s = 0.02133 beats.
    const BeatSnapshot block = Block(2.0, 120.0, 256, kSecond);
    const double queued = 512.0 / kRate * 2.0;
    EXPECT_DOUBLE_EQ(HeardBeat(block, kSecond, kRate, 512), 2.0 - queued);
    EXPECT_DOUBLE_EQ(HeardBeat(block, kSecond + kSecond / 200, kRate, 512), 2.01 - queued);
    EXPECT_DOUBLE_EQ(HeardBeat(block, kSecond, kRate, 0), 2.0);
    // At 60 bpm the same queue is half as many beats.
    EXPECT_DOUBLE_EQ(HeardBeat(Block(2.0, 60.0, 256, kSecond), kSecond, kRate, 512),
                     2.0 - queued / 2.0);
}

TEST(HeardBeat, RightAfterAResetReadsMinusOneUntilTheFirstBlockIsHeard) {
    const BeatSnapshot reset = Block(-1.0, 120.0, 256, kSecond);
    EXPECT_DOUBLE_EQ(HeardBeat(reset, kSecond, kRate, 512), -1.0);
    // 10 ms adds 0.02 beats, less than the 0.0213 still queued. The difference would fall just
    // below -1 and is held there.
    const double heard = HeardBeat(reset, kSecond + kSecond / 100, kRate, 512); // 10 ms on
    EXPECT_DOUBLE_EQ(heard, -1.0);
}

std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST(TempoClockReadout, InterpolatedBeatNeverRunsBackwards) {
    const AudioKit kit = testing::SyntheticKit(kRate);
    AudioSystem system(kit.map, kit.bank, EngineOptions{}, BeatReadout::Interpolated);
    std::vector<float> block(2 * 480);
    // A late callback reads two blocks ahead; the next, early one starts only one block on.
    system.Engine().Process(block, NowNanos() - kSecond);
    const double ahead = system.Clock().BeatTime();
    EXPECT_NEAR(ahead, -1.0 + 2 * 0.02, 1e-12);
    // Dated in the future, so this block alone would read its start, -0.98. The clock keeps the
    // earlier -0.96.
    system.Engine().Process(block, NowNanos() + kSecond);
    EXPECT_EQ(system.Clock().BeatTime(), ahead);
}

TEST(TempoClockReadout, AResetOnItsWayReadsMinusOne) {
    const AudioKit kit = testing::SyntheticKit(kRate);
    AudioSystem system(kit.map, kit.bank, EngineOptions{}, BeatReadout::Interpolated);
    std::vector<float> block(2 * 4800);
    // Ten blocks of 100 ms take the beat from -1 past 0, so the reset below has something to undo.
    for (int i = 0; i < 10; ++i) {
        system.Engine().Process(block, NowNanos());
    }
    EXPECT_GT(system.Clock().BeatTime(), 0.0);
    system.Clock().Reset();
    EXPECT_EQ(system.Clock().BeatTime(), -1.0) << "staged";
    system.Flush();
    EXPECT_EQ(system.Clock().BeatTime(), -1.0) << "posted, not yet applied";
    system.Engine().Process(block, NowNanos());
    EXPECT_GE(system.Clock().BeatTime(), -1.0);
    // A block is 0.2 beats and a reading stops two blocks on, at -0.6, so the bound holds even on
    // a slow machine.
    EXPECT_LT(system.Clock().BeatTime(), -0.5);
}

} // namespace
} // namespace tamboro::platform
