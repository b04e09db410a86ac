/*
 * Writes a whole buffer in one go by opening a stream, writing once and committing. An early
 * return destroys the stream, which discards the unfinished file.
 */
#include "platform/sequencer/wav_writer.h"

#include "platform/sequencer/wav_stream.h"

#include <fmt/format.h>

namespace tamboro::platform {

Result<void> WriteWav(const std::string& path, std::span<const float> interleaved, int channels,
                      int sampleRate, WavFormat format) {
    // Channels are tested first, so the remainder never divides by zero. Bad input is refused
    // before any file is created.
    if (channels < 1 || sampleRate < 1 ||
        interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        return Error{fmt::format("{}: expected whole frames of {} channels at a positive rate",
                                 path, channels)};
    }
    Result<std::unique_ptr<WavStream>> stream = WavStream::Open(path, channels, sampleRate, format);
    if (!stream) {
        return Error{stream.Error()};
    }
    if (Result<void> written = stream.Value()->Write(interleaved); !written) {
        return written;
    }
    return stream.Value()->Commit();
}

} // namespace tamboro::platform
