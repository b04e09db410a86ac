#pragma once

// Strokes heard in recorded audio: a take read from a WAV file (or captured from a
// microphone) and the times its strokes start, found by aubio's onset detection (spectral
// flux) and set to the sample where each attack rises out of what rang before; an estimate
// where nothing rises is dropped.
//
// @code
//   auto take = ReadAudioTake("take.wav");
//   std::vector<double> seconds = DetectOnsets(take.Value(), OnsetSettings{});
// @endcode

#include "platform/result.h"

#include <cstdint>
#include <memory>
#include <optional>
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
    /// The peak picker's relative threshold over the spectral flux: higher hears fewer,
    /// louder strokes.
    double threshold = 0.3;
    /// Quieter than this (dBFS) is never a stroke.
    double silenceDb = -50.0;
    /// Two strokes closer than this are one.
    double minimumGapMs = 25.0;
};

/// Reads a WAV (or any file libsndfile reads), mixing its channels; the error names the file.
Result<AudioTake> ReadAudioTake(const std::string& path);

/// The start of each stroke of `take`, in seconds from its first sample, in time order.
std::vector<double> DetectOnsets(const AudioTake& take, const OnsetSettings& settings);

/// Onsets of audio arriving block by block (a microphone): each stroke is found as
/// DetectOnsets finds it, a few milliseconds after it starts, with the sample it starts at.
/// Holds the last half second of audio; not thread-safe (one thread feeds it).
class OnsetStream {
public:
    OnsetStream(int sampleRate, const OnsetSettings& settings);
    ~OnsetStream();
    OnsetStream(const OnsetStream&) = delete;
    OnsetStream& operator=(const OnsetStream&) = delete;

    /// Takes the next `count` samples; appends to `onsets` the first sample (counted from
    /// the first sample ever fed) of each stroke found.
    void Feed(const float* samples, std::size_t count, std::vector<std::uint64_t>& onsets);
    /// Ends the audio: the strokes still waiting for the samples after them are found.
    void Finish(std::vector<std::uint64_t>& onsets);
    /// Samples fed so far.
    std::uint64_t SamplesFed() const { return fed_; }
    int SampleRate() const { return sampleRate_; }
    /// The loudest sample of the last block fed, after the gain, in dBFS (-120: silence).
    double LevelDb() const { return levelDb_; }

    struct Detector; ///< aubio's state (onset_stream.cpp)

private:
    void DetectHop();
    void Resolve(bool finished, std::vector<std::uint64_t>& onsets);
    void Trim();

    int sampleRate_;
    double gain_;
    std::uint64_t minimumGap_; ///< samples between two strokes at the least
    std::unique_ptr<Detector> detector_;
    std::vector<float> history_;           ///< gained samples from sample base_ on
    std::uint64_t base_ = 0;               ///< the first sample of history_
    std::uint64_t fed_ = 0;                ///< samples fed
    std::uint64_t hopped_ = 0;             ///< samples handed to aubio
    std::vector<std::uint64_t> estimates_; ///< aubio's onsets not yet set to their attack
    std::uint64_t earliest_ = 0;           ///< the next attack starts after the last one
    std::optional<std::uint64_t> lastOnset_;
    double levelDb_ = -120.0;
};

} // namespace tamboro::platform
