#pragma once

#include "platform/engine/input.h"
#include "platform/onset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tamboro::desktop {

/// The microphone's strokes: its audio, as it arrives, searched for onsets with the
/// practice record's gain and threshold, each found stroke queued as a pad hit dated back
/// to the sample it starts at, and the level it hears shown on the input.
class MicrophoneOnsets {
public:
    explicit MicrophoneOnsets(int sampleRate) : sampleRate_(sampleRate) {}

    /// Searches the next `count` samples (the gain and threshold are read from the practice
    /// record, and a change starts a new search from here).
    void Feed(const float* samples, std::size_t count);
    /// Queues the strokes found since the last call on `input`, and the level. The last
    /// sample fed sounded `lastSampleAgeSeconds` ago.
    void Queue(platform::Input& input, double lastSampleAgeSeconds);
    /// Samples fed so far.
    std::uint64_t SamplesFed() const { return fed_; }

private:
    void Follow();

    int sampleRate_;
    int gainDb_ = 0;
    int thresholdPercent_ = 0;
    std::unique_ptr<platform::OnsetStream> stream_;
    std::uint64_t streamStart_ = 0; ///< the sample the current stream started at
    std::uint64_t fed_ = 0;
    std::vector<std::uint64_t> onsets_; ///< samples since the first fed, not yet queued
    std::vector<std::uint64_t> found_;  ///< of stream_, in the block fed last
};

} // namespace tamboro::desktop
