#include "platform/sequencer/wav_writer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <vector>

namespace tamboro::platform {
namespace {

struct ReadBack {
    SF_INFO info{};
    std::vector<float> samples;
};

ReadBack Read(const std::string& path) {
    ReadBack result;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &result.info);
    if (file == nullptr) {
        return result;
    }
    result.samples.resize(static_cast<std::size_t>(result.info.frames * result.info.channels));
    sf_readf_float(file, result.samples.data(), result.info.frames);
    sf_close(file);
    return result;
}

const std::vector<float> kSamples = {0.0f, 0.5f, -0.5f, 0.25f, 1.5f, -1.5f, 0.125f, -0.0001f};

TEST(WavWriter, Float32KeepsEverySampleBitForBit) {
    const std::string path = ::testing::TempDir() + "/tamboro_float.wav";
    ASSERT_TRUE(WriteWav(path, kSamples, 2, 48000, WavFormat::Float32));
    const ReadBack back = Read(path);
    std::filesystem::remove(path);
    EXPECT_EQ(back.info.samplerate, 48000);
    EXPECT_EQ(back.info.channels, 2);
    EXPECT_EQ(back.info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(back.samples, kSamples);
}

TEST(WavWriter, Pcm16RoundsAndLimitsToFullScale) {
    const std::string path = ::testing::TempDir() + "/tamboro_pcm16.wav";
    ASSERT_TRUE(WriteWav(path, kSamples, 2, 44100, WavFormat::Pcm16));
    const ReadBack back = Read(path);
    std::filesystem::remove(path);
    EXPECT_EQ(back.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(back.samples.size(), kSamples.size());
    for (std::size_t i = 0; i < kSamples.size(); ++i) {
        const float expected = std::clamp(kSamples[i], -1.0f, 1.0f);
        EXPECT_NEAR(back.samples[i], expected, 1.0f / 32767.0f) << i;
    }
}

TEST(WavWriter, UnwritablePathIsAnError) {
    const AudioStatus status =
        WriteWav("/nonexistent/folder/out.wav", kSamples, 2, 48000, WavFormat::Pcm16);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.Error().rfind("/nonexistent/folder/out.wav: expected a writable WAV file", 0),
              0U);
}

TEST(WavWriter, PartialFramesAreAnError) {
    const std::vector<float> odd = {0.0f, 0.1f, 0.2f};
    EXPECT_FALSE(WriteWav(::testing::TempDir() + "/x.wav", odd, 2, 48000, WavFormat::Float32));
}

} // namespace
} // namespace tamboro::platform
