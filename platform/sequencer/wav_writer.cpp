#include "platform/sequencer/wav_writer.h"

#include <fmt/format.h>
#include <memory>
#include <sndfile.h>

namespace tamboro::platform {
namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

AudioStatus WriteWav(const std::string& path, std::span<const float> interleaved, int channels,
                     int sampleRate, WavFormat format) {
    if (channels < 1 || sampleRate < 1 ||
        interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        return AudioError{fmt::format("{}: expected whole frames of {} channels at a positive rate",
                                      path, channels)};
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (format == WavFormat::Pcm16 ? SF_FORMAT_PCM_16 : SF_FORMAT_FLOAT);
    const std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) {
        return AudioError{
            fmt::format("{}: expected a writable WAV file ({})", path, sf_strerror(nullptr))};
    }
    // Out-of-range floats are limited instead of wrapping around in 16-bit output.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto frames =
        static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(channels));
    if (sf_writef_float(file.get(), interleaved.data(), frames) != frames) {
        return AudioError{fmt::format("{}: expected to write {} frames ({})", path, frames,
                                      sf_strerror(file.get()))};
    }
    return AudioOk();
}

} // namespace tamboro::platform
