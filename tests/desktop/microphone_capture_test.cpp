// SDL's capture device, recorded through SDL's disk driver from a file of strokes: each
// stroke is found and dated back to when it sounded, however late the frame that drains it.
#include "desktop/microphone_capture.h"
#include "platform/engine.h"
#include "tests/support/temporary_folder.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace tamboro::desktop {
namespace {

constexpr int kRate = 48000;

std::vector<float> StrokesOverNoise(const std::vector<double>& strokes, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    std::mt19937 random(9);
    std::normal_distribution<float> noise(0.0f, 0.003f);
    for (float& sample : samples) {
        sample = noise(random);
    }
    for (const double at : strokes) {
        const auto start = static_cast<std::size_t>(at * kRate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.12 * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            samples[start + i] +=
                static_cast<float>(0.6 * std::exp(-t * 30.0) * std::sin(2.0 * M_PI * 180.0 * t) +
                                   0.3 * std::exp(-t * 80.0) * noise(random) / 0.003f * 0.3);
        }
    }
    return samples;
}

TEST(MicrophoneCapture, StrokesRecordedKeepTheTimesTheySounded) {
    const test_support::TemporaryFolder folder;
    const std::vector<double> struck = {0.30, 0.42, 0.56, 0.71, 0.83, 1.10};
    const std::vector<float> samples = StrokesOverNoise(struck, 1.5);
    const auto raw = folder.Path() / "in.raw";
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(samples.size() * sizeof(float)));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", raw.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (folder.Path() / "out.raw").c_str(), 1);

    std::string error;
    std::unique_ptr<MicrophoneCapture> capture = MicrophoneCapture::Open(error);
    if (!capture) {
        GTEST_SKIP() << "SDL's disk audio driver cannot record here: " << error;
    }
    MicrophoneOnsets onsets(capture->SampleRate());
    platform::Engine engine;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::vector<double> heard; // seconds since start
    double level = -200.0;
    // Frames 37 ms apart: a stroke dated by its frame would be up to that late.
    while (Clock::now() - start < std::chrono::milliseconds(1600)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(37));
        capture->Drain(onsets, engine.GetInput());
        level = std::max(level, engine.GetInput().MicrophoneLevelDb().value_or(-200.0));
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        engine.Tick(0.037);
        for (const platform::PadHit& hit : engine.GetInput().PadHits()) {
            EXPECT_EQ(hit.source, platform::PadSource::Microphone);
            heard.push_back(now - hit.secondsEarlier);
        }
    }
    ASSERT_EQ(heard.size(), struck.size());
    // The disk driver paces its blocks by sleeping whole milliseconds, a few percent off
    // the sample rate, and more on a loaded machine; within that the strokes keep their
    // spacing, where dating each by its frame would move it by up to a frame (37 ms).
    for (std::size_t i = 1; i < heard.size(); ++i) {
        const double spacing = struck[i] - struck[i - 1];
        EXPECT_NEAR(heard[i] - heard[i - 1], spacing, 0.15 * spacing + 0.005) << "stroke " << i;
    }
    EXPECT_GT(level, -12.0);
    EXPECT_EQ(capture->Dropped(), 0u);
}

} // namespace
} // namespace tamboro::desktop
