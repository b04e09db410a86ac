#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamboro::desktop {

/// What audio-check measured over its run.
struct TimingMeasures {
    double renderedFrames = 0.0; ///< frames the output device asked for
    double expectedFrames = 0.0; ///< wall time × sample rate
    int blockFrames = 256;
    int backwardSteps = 0; ///< frames on which the beat time the main thread read went back
    std::uint64_t eventsDropped = 0;
};

/// Whether the output kept time, and how far it drifted.
struct TimingVerdict {
    double driftBlocks = 0.0;  ///< rendered − expected, in blocks: negative when behind
    double driftPercent = 0.0; ///< the same, as a share of the expected frames
    std::vector<std::string> faults;

    bool Ok() const { return faults.empty(); }
};

/// Judges a run: the device must ask for frames at the rate of wall time, neither behind nor
/// ahead by more than two blocks (one in flight, one being asked for), and the beat time
/// must never go back nor events be dropped.
TimingVerdict JudgeTiming(const TimingMeasures& measures);

} // namespace tamboro::desktop
