#include "platform/sequencer/wav_stream.h"
#include "platform/sequencer/wav_writer.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <vector>

namespace tamboro::platform {
namespace {

using test_support::FolderNames;
using test_support::TemporaryFolder;
using test_support::WriteFile;

struct ReadBack {
    // sf_open expects a zeroed format field when it reads a WAV file, hence the braces.
    SF_INFO info{};
    std::vector<float> samples;
};

// A file that cannot be opened gives an empty result, so the caller's comparisons fail instead of
// the helper crashing.
ReadBack Read(const std::filesystem::path& path) {
    ReadBack result;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &result.info);
    if (file == nullptr) {
        return result;
    }
    // sf_readf_float counts in frames, so the buffer needs frames times channels: 4 stereo frames
    // take 8 floats.
    result.samples.resize(static_cast<std::size_t>(result.info.frames * result.info.channels));
    sf_readf_float(file, result.samples.data(), result.info.frames);
    sf_close(file);
    return result;
}

// Four stereo frames. The values at 1.5 and -1.5 lie beyond full scale: the float format must keep
// them, the 16-bit format must limit them.
const std::vector<float> kSamples = {0.0f, 0.5f, -0.5f, 0.25f, 1.5f, -1.5f, 0.125f, -0.0001f};

class WavWriter : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // Initialised from the folder, so it has to be declared after it.
    const std::filesystem::path path = folder.Path() / "out.wav";
};

TEST_F(WavWriter, Float32KeepsEverySampleBitForBit) {
    ASSERT_TRUE(WriteWav(path, kSamples, 2, 48000, WavFormat::Float32));
    const ReadBack back = Read(path);
    EXPECT_EQ(back.info.samplerate, 48000);
    EXPECT_EQ(back.info.channels, 2);
    EXPECT_EQ(back.info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(back.samples, kSamples);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"out.wav"});
}

TEST_F(WavWriter, Pcm16RoundsAndLimitsToFullScale) {
    ASSERT_TRUE(WriteWav(path, kSamples, 2, 44100, WavFormat::Pcm16));
    const ReadBack back = Read(path);
    EXPECT_EQ(back.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(back.samples.size(), kSamples.size());
    for (std::size_t i = 0; i < kSamples.size(); ++i) {
        const float expected = std::clamp(kSamples[i], -1.0f, 1.0f);
        // The tolerance covers rounding and the reader's scale: libsndfile divides by 32768, so a
        // stored 32767 reads back as about 0.99997 and not 1.
        EXPECT_NEAR(back.samples[i], expected, 1.0f / 32767.0f) << i;
    }
}

// Long enough for the eight-at-a-time conversion and its scalar tail: rounding, ties,
// limiting, NaN, values far beyond the 32-bit range.
TEST_F(WavWriter, Pcm16ConvertsEverySampleAsTheScalarRuleSays) {
    // Eighteen samples make two blocks of eight and a tail of two. The first four scale back to
    // about 0.5, 1.5, -0.5 and 2.5, where rounding ties to even gives 0, 2, 0 and 2.
    std::vector<float> samples = {0.5f / 32767.0f,
                                  1.5f / 32767.0f,
                                  -0.5f / 32767.0f,
                                  2.5f / 32767.0f,
                                  1.0f,
                                  -1.0f,
                                  1.00002f,
                                  -1.00002f,
                                  1e30f,
                                  -1e30f,
                                  NAN,
                                  0.25f,
                                  -0.125f,
                                  0.999f,
                                  -0.999f,
                                  1e-9f,
                                  0.3f,
                                  -0.7f};
    ASSERT_TRUE(WriteWav(path, samples, 2, 48000, WavFormat::Pcm16));
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    // Reading shorts gives the stored integers themselves, with no float scaling to blur an error
    // of one step.
    std::vector<short> back(samples.size());
    ASSERT_EQ(sf_read_short(file, back.data(), static_cast<sf_count_t>(back.size())),
              static_cast<sf_count_t>(back.size()));
    sf_close(file);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float scaled = samples[i] * 32767.0f;
        // NaN is handled first because std::clamp passes it through and lrint has no defined
        // result for it. The limits are uneven: -1.0 becomes -32767, while -1.00002 scales to
        // about -32767.66 and rounds to -32768.
        const long expected =
            std::isnan(scaled) ? 0 : std::lrint(std::clamp(scaled, -32768.0f, 32767.0f));
        EXPECT_EQ(back[i], expected) << "sample " << i << ": " << samples[i];
    }
}

TEST_F(WavWriter, UnwritablePathsAreErrors) {
    const Result<void> missing =
        WriteWav("/nonexistent/folder/out.wav", kSamples, 2, 48000, WavFormat::Pcm16);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error(), "/nonexistent/folder/out.wav: expected a writable WAV file (No such "
                               "file or directory)");
    const Result<void> folderPath = WriteWav(folder.Path(), kSamples, 2, 48000, WavFormat::Pcm16);
    ASSERT_FALSE(folderPath);
    EXPECT_EQ(folderPath.Error(),
              folder.Path().string() + ": expected a writable WAV file, found a folder");
}

TEST_F(WavWriter, DevicesAndPipesAreNotReplaced) {
    const std::filesystem::path pipe = folder.Path() / "pipe.wav";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::filesystem::path& device : {pipe, std::filesystem::path("/dev/null")}) {
        const Result<void> status = WriteWav(device, kSamples, 2, 48000, WavFormat::Pcm16);
        ASSERT_FALSE(status);
        EXPECT_NE(status.Error().find("(it is not a regular file)"), std::string::npos)
            << status.Error();
        EXPECT_FALSE(std::filesystem::is_regular_file(device)) << device << " is left alone";
    }
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"pipe.wav"});
}

TEST_F(WavWriter, ALinkIsFollowedAndStays) {
    const std::filesystem::path target = folder.Path() / "target.wav";
    const std::filesystem::path link = folder.Path() / "link.wav";
    // The target does not exist yet, so the write has to create it through a dangling link.
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(WriteWav(link, kSamples, 2, 48000, WavFormat::Float32));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(target).samples, kSamples);
    EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"link.wav", "target.wav"}));
}

TEST_F(WavWriter, PartialFramesAreAnError) {
    // Three samples in two channels make one and a half frames. The call is refused without
    // leaving even a temporary file.
    const std::vector<float> odd = {0.0f, 0.1f, 0.2f};
    EXPECT_FALSE(WriteWav(path, odd, 2, 48000, WavFormat::Float32));
    EXPECT_TRUE(FolderNames(folder.Path()).empty());
}

TEST_F(WavWriter, AStreamAppearsUnderItsNameOnlyWhenCommitted) {
    auto stream = WavStream::Open(path, 2, 48000, WavFormat::Float32);
    ASSERT_TRUE(stream) << stream.Error();
    // Each write passes two samples, one stereo frame, so the four writes account for the frame
    // count of 4 checked below.
    for (std::size_t i = 0; i < kSamples.size(); i += 2) {
        ASSERT_TRUE(stream.Value()->Write(std::span<const float>(kSamples).subspan(i, 2)));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "not before the commit";
    ASSERT_EQ(FolderNames(folder.Path()).size(), 1U);
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // that the name starts with this prefix. The temporary file lies in the same folder as the
    // final one.
    EXPECT_EQ(FolderNames(folder.Path())[0].rfind("out.wav.tmp-", 0), 0U);
    ASSERT_TRUE(stream.Value()->Commit());
    EXPECT_EQ(stream.Value()->Frames(), 4);
    EXPECT_EQ(Read(path).samples, kSamples) << "every block, in order";
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"out.wav"});
    // A commit ends the stream: later writes and a second commit both report failure.
    EXPECT_FALSE(stream.Value()->Write(kSamples)) << "no write after the commit";
    EXPECT_FALSE(stream.Value()->Commit());
}

TEST_F(WavWriter, AStreamDroppedBeforeItsCommitLeavesNothing) {
    WriteFile(path, "an older render");
    {
        // The inner scope destroys the stream without a successful commit, which has to remove its
        // temporary file before the checks below.
        auto stream = WavStream::Open(path, 2, 48000, WavFormat::Pcm16);
        ASSERT_TRUE(stream) << stream.Error();
        ASSERT_TRUE(stream.Value()->Write(kSamples));
        // Three samples are one and a half frames. The failure sticks: the next write has whole
        // frames and is still refused, and so is the commit.
        EXPECT_FALSE(stream.Value()->Write(std::span<const float>(kSamples).first(3)))
            << "half a frame";
        EXPECT_FALSE(stream.Value()->Write(kSamples)) << "a failed stream stays failed";
        EXPECT_FALSE(stream.Value()->Commit());
    }
    EXPECT_EQ(test_support::ReadFile(path), "an older render") << "the old file is untouched";
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"out.wav"});
}

} // namespace
} // namespace tamboro::platform
