// The microphone's work of one frame: a 60 fps frame's 800 samples at 48 kHz searched for
// strokes, over noise with a stroke every sixteenth at 200 beats per minute (one in most
// frames, each refined to its sample). Target: under 0.2 ms per frame (release build).
#include "platform/onset.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kFrameSamples = kRate / 60;
constexpr double kSixteenth = 60.0 / 200.0 / 4.0;

std::vector<float> Strokes(double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.003f);
    for (float& sample : samples) {
        sample = noise(random);
    }
    for (double at = 0.1; at < seconds - 0.1; at += kSixteenth) {
        const auto start = static_cast<std::size_t>(at * kRate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.06 * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            samples[start + i] +=
                static_cast<float>(0.5 * std::exp(-t * 60.0) * noise(random) / 0.003f * 0.5);
        }
    }
    return samples;
}

void BM_OnsetStreamFrame(benchmark::State& state) {
    const std::vector<float> samples = Strokes(20.0);
    tamboro::platform::OnsetStream stream(kRate, tamboro::platform::OnsetSettings{});
    std::vector<std::uint64_t> onsets;
    std::size_t at = 0;
    for (auto _ : state) {
        if (at + kFrameSamples > samples.size()) {
            at = 0;
        }
        stream.Feed(samples.data() + at, kFrameSamples, onsets);
        at += kFrameSamples;
        onsets.clear();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OnsetStreamFrame);

} // namespace
