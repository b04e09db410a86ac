/*
 * Checks that onset detection places struck strokes to within a millisecond however the audio is
 * cut into blocks, and that the level meter follows the last block fed. Strokes builds a synthetic
 * take, and StreamOnsets feeds it in blocks to a new OnsetStream, which adds sample positions to a
 * list; Finish comes last, after the final block. The parameterised test compares a run in blocks
 * with a run in one piece, then with the times struck.
 */
#include "platform/onset.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

constexpr int kRate = 48000;

// Decaying noisy tones struck at `strokes` (seconds) over a quiet noise floor.
AudioTake Strokes(const std::vector<double>& strokes, double seconds) {
    AudioTake take;
    take.sampleRate = kRate;
    take.samples.resize(static_cast<std::size_t>(seconds * kRate));
    // The fixed seed repeats the same noise from run to run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.003f);
    for (float& sample : take.samples) {
        sample = noise(random);
    }
    for (const double at : strokes) {
        const auto start = static_cast<std::size_t>(at * kRate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.15 * kRate); ++i) {
            if (start + i >= take.samples.size()) {
                break;
            }
            const double t = static_cast<double>(i) / kRate;
            // Added rather than assigned, because strokes may overlap: 0.15 s is written for each,
            // and those at 0.80 and 0.93 are 0.13 s apart. Dividing by 0.003 brings the noise back
            // to a deviation of 1, so the hiss starts at 0.3 × 0.3 = 0.09 beside the tone's 0.6.
            take.samples[start + i] +=
                static_cast<float>(0.6 * std::exp(-t * 30.0) * std::sin(2.0 * M_PI * 180.0 * t) +
                                   0.3 * std::exp(-t * 80.0) * noise(random) / 0.003f * 0.3);
        }
    }
    return take;
}

std::vector<std::uint64_t> StreamOnsets(const AudioTake& take, std::size_t block,
                                        double gain = 1.0) {
    OnsetSettings settings;
    settings.gain = gain;
    OnsetStream stream(take.sampleRate, settings);
    std::vector<std::uint64_t> onsets;
    for (std::size_t at = 0; at < take.samples.size(); at += block) {
        // The last block may be short: 124800 samples in blocks of 777 leave 480. A block of 0
        // would loop for ever.
        stream.Feed(take.samples.data() + at, std::min(block, take.samples.size() - at), onsets);
    }
    stream.Finish(onsets);
    return onsets;
}

struct BlockCase {
    std::string name;
    std::size_t block;
};

class OnsetStreamBlocks : public ::testing::TestWithParam<BlockCase> {};

// A microphone delivers blocks of any size; the strokes found, and the samples they start
// at, do not depend on it, and lie where they were struck.
TEST_P(OnsetStreamBlocks, FindsEachStrokeAtItsSampleWhateverTheBlocks) {
    const std::vector<double> struck = {0.30, 0.55, 0.80, 0.93, 1.40, 1.65, 2.20};
    const AudioTake take = Strokes(struck, 2.6);
    const std::vector<std::uint64_t> whole = StreamOnsets(take, take.samples.size());
    const std::vector<std::uint64_t> blocks = StreamOnsets(take, GetParam().block);
    EXPECT_EQ(blocks, whole);
    ASSERT_EQ(blocks.size(), struck.size());
    for (std::size_t i = 0; i < struck.size(); ++i) {
        // The tolerance of 0.001 s is 48 samples.
        EXPECT_NEAR(static_cast<double>(blocks[i]) / kRate, struck[i], 0.001) << "stroke " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, OnsetStreamBlocks,
                         ::testing::Values(BlockCase{"one_sample", 1}, BlockCase{"part_hop", 37},
                                           BlockCase{"one_hop", 64}, BlockCase{"device", 256},
                                           BlockCase{"odd", 777}, BlockCase{"frame", 800},
                                           BlockCase{"long", 48000}),
                         [](const ::testing::TestParamInfo<BlockCase>& param) {
                             return param.param.name;
                         });

TEST(OnsetStream, ShowsTheLevelOfTheLastBlockAfterTheGain) {
    OnsetSettings settings;
    settings.gain = 2.0;
    OnsetStream stream(kRate, settings);
    std::vector<std::uint64_t> onsets;
    EXPECT_DOUBLE_EQ(stream.LevelDb(), -120.0);
    const std::vector<float> half(480, 0.25f);
    stream.Feed(half.data(), half.size(), onsets);
    // 0.25 doubled by the gain is 0.5, about -6.02 dB.
    EXPECT_NEAR(stream.LevelDb(), 20.0 * std::log10(0.5), 1e-6);
    const std::vector<float> silence(480, 0.0f);
    stream.Feed(silence.data(), silence.size(), onsets);
    EXPECT_DOUBLE_EQ(stream.LevelDb(), -120.0);
    EXPECT_EQ(stream.SamplesFed(), 960u);
}

} // namespace
} // namespace tamboro::platform
