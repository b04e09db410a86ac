#pragma once

// Strokes heard in recorded audio: a take read from a WAV file (or captured from a
// microphone) and the times its strokes start, found by aubio's onset detection and set to
// the sample where each attack rises out of what rang before.
//
// @code
//   auto take = ReadAudioTake("take.wav");
//   std::vector<double> seconds = DetectOnsets(take.Value(), OnsetSettings{});
// @endcode

#include "platform/sequencer/audio_result.h"

#include <string>
#include <vector>

namespace tamboro::platform {

/// Mono audio of a take.
struct AudioTake {
    int sampleRate = 48000;
    std::vector<float> samples; ///< the channels mixed to one, -1..1
    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

/// How eagerly strokes are heard.
struct OnsetSettings {
    /// Input gain applied before detection, linear (1: as recorded).
    double gain = 1.0;
    /// aubio's peak-picking threshold: higher hears fewer, louder strokes.
    double threshold = 0.3;
    /// Quieter than this (dBFS) is never a stroke.
    double silenceDb = -50.0;
    /// Two strokes closer than this are one.
    double minimumGapMs = 25.0;
};

/// Reads a WAV (or any file libsndfile reads), mixing its channels; the error names the file.
AudioResult<AudioTake> ReadAudioTake(const std::string& path);

/// The start of each stroke of `take`, in seconds from its first sample, in time order.
std::vector<double> DetectOnsets(const AudioTake& take, const OnsetSettings& settings);

} // namespace tamboro::platform
