/*
 * Checks the loudness meter with sines whose readings can be worked out by hand. Sine makes a mono
 * signal for StrokeLoudness, and Interleave pairs two of them for StereoLoudness. The last test
 * also covers NormaliseLoudness, which changes its samples in place.
 */
#include "platform/sequencer/loudness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace tamboro::platform {
namespace {

constexpr int kRate = 48000;

std::vector<float> Sine(double frequency, double amplitude, double seconds) {
    std::vector<float> mono(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency *
                                                          static_cast<double>(i) / kRate));
    }
    return mono;
}

// The left channel sets the length, so the right must be at least as long.
std::vector<float> Interleave(const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<float> stereo;
    for (std::size_t i = 0; i < left.size(); ++i) {
        stereo.push_back(left[i]);
        stereo.push_back(right[i]);
    }
    return stereo;
}

// BS.1770's own check: a full-scale 997 Hz sine in one channel reads -3.01 LUFS.
TEST(Loudness, FullScaleSineInOneChannelReadsMinusThreeLufs) {
    const std::vector<float> sine = Sine(997.0, 1.0, 2.0);
    // The second channel is all zeros. A full-scale sine has a mean square of 0.5, and 10 ×
    // log10(0.5) is -3.01.
    EXPECT_NEAR(StereoLoudness(Interleave(sine, std::vector<float>(sine.size())), kRate), -3.01,
                0.02);
    EXPECT_NEAR(StrokeLoudness(sine, kRate), -3.01, 0.02)
        << "a mono stroke counts as both channels at equal power";
}

TEST(Loudness, KWeightingFavoursTheTrebleAndIgnoresTheDeepBass) {
    const double at1k = StrokeLoudness(Sine(1000.0, 0.5, 1.0), kRate);
    // The shelf gives +4 dB in the treble and already +0.69 dB at 1 kHz (the reason for
    // BS.1770's -0.691 offset).
    EXPECT_NEAR(StrokeLoudness(Sine(8000.0, 0.5, 1.0), kRate) - at1k, 3.34, 0.1);
    EXPECT_LT(StrokeLoudness(Sine(20.0, 0.5, 1.0), kRate) - at1k, -10.0);
}

TEST(Loudness, StrokesAreMeasuredOverTheirFirst400Milliseconds) {
    const std::vector<float> long_ = Sine(1000.0, 0.5, 1.0);
    std::vector<float> short_ = Sine(1000.0, 0.5, 0.1);
    // 0.1 s of sound in a 0.4 s window carries a quarter of the energy, hence 10 × log10(4), about
    // 6.02 dB.
    EXPECT_NEAR(StrokeLoudness(long_, kRate) - StrokeLoudness(short_, kRate),
                10.0 * std::log10(4.0), 0.1)
        << "a 100 ms stroke counts as a quarter of the window";
    NormaliseLoudness(short_, kRate);
    EXPECT_NEAR(StrokeLoudness(short_, kRate), kReferenceLoudness, 1e-6);
    std::vector<float> silence(1000, 0.0f);
    // Silence measures minus infinity and no gain can raise it, so the samples must stay zero
    // instead of turning into NaN.
    NormaliseLoudness(silence, kRate);
    EXPECT_EQ(silence, std::vector<float>(1000, 0.0f));
    EXPECT_TRUE(std::isinf(StrokeLoudness(silence, kRate)));
}

} // namespace
} // namespace tamboro::platform
