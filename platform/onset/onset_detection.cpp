/*
 * Decodes a recorded file into mono samples, then plays such a take block by block through
 * OnsetStream, the detector that live audio uses too, and turns the sample indices it reports into
 * seconds.
 */
#include "platform/onset.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>
#include <sndfile.h>

namespace tamboro::platform {
namespace {

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

Result<AudioTake> ReadAudioTake(const std::string& path) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        // A failed open leaves no handle, so libsndfile is asked for the reason with a null one.
        return Error{fmt::format("cannot read the take \"{}\": {}", path, sf_strerror(nullptr))};
    }
    if (info.channels < 1 || info.samplerate < 8000) {
        return Error{fmt::format("the take \"{}\" has {} channels at {} Hz", path, info.channels,
                                 info.samplerate)};
    }
    AudioTake take;
    take.sampleRate = info.samplerate;
    const auto channels = static_cast<std::size_t>(info.channels);
    // sf_readf_float counts frames, not single values: 4096 stereo frames need 8192 floats.
    std::vector<float> frames(4096 * channels);
    while (true) {
        const sf_count_t read =
            sf_readf_float(file.get(), frames.data(), static_cast<sf_count_t>(4096));
        if (read <= 0) {
            break;
        }
        for (sf_count_t i = 0; i < read; ++i) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < channels; ++c) {
                sum += frames[static_cast<std::size_t>(i) * channels + c];
            }
            // The mean, unlike the sum, keeps full-scale channels within -1..1: 0.5 and -0.1 give
            // 0.2.
            take.samples.push_back(sum / static_cast<float>(channels));
        }
    }
    return take;
}

std::vector<double> DetectOnsets(const AudioTake& take, const OnsetSettings& settings) {
    OnsetStream stream(take.sampleRate, settings);
    std::vector<std::uint64_t> onsets;
    constexpr std::size_t kBlock = 4096;
    for (std::size_t at = 0; at < take.samples.size(); at += kBlock) {
        // The last block may be short: 10000 samples go in as 4096, 4096 and 1808.
        stream.Feed(take.samples.data() + at, std::min(kBlock, take.samples.size() - at), onsets);
    }
    // Without this, an estimate in the last 12 ms would stay queued, since Resolve waits for the
    // audio after it.
    stream.Finish(onsets);
    std::vector<double> seconds;
    seconds.reserve(onsets.size());
    for (const std::uint64_t onset : onsets) {
        seconds.push_back(static_cast<double>(onset) / take.sampleRate);
    }
    return seconds;
}

} // namespace tamboro::platform
