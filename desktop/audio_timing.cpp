/*
 * Turns the measures of one run into a verdict. The drift is worked out first, then three
 * independent checks each append their own line, so one run can report several faults and an empty
 * list means that it passed.
 */
#include "desktop/audio_timing.h"

#include <cmath>
#include <fmt/format.h>

namespace tamboro::desktop {
namespace {

constexpr double kToleranceBlocks = 2.0;

} // namespace

TimingVerdict JudgeTiming(const TimingMeasures& measures) {
    TimingVerdict verdict;
    const double drift = measures.renderedFrames - measures.expectedFrames;
    // With 48000 frames expected, 47360 rendered and blocks of 256, drift is -640: -2.5 blocks and
    // about -1.33 %, which fails as behind.
    verdict.driftBlocks = drift / measures.blockFrames;
    verdict.driftPercent =
        measures.expectedFrames > 0.0 ? 100.0 * drift / measures.expectedFrames : 0.0;
    // Written so that a NaN measure fails too.
    if (!(std::fabs(verdict.driftBlocks) <= kToleranceBlocks)) {
        verdict.faults.push_back(
            fmt::format("the output ran {} wall time by {:.2f} blocks ({:.2f} %), more than {} "
                        "blocks",
                        drift < 0.0 ? "behind" : "ahead of", std::fabs(verdict.driftBlocks),
                        std::fabs(verdict.driftPercent), kToleranceBlocks));
    }
    if (measures.backwardSteps > 0) {
        verdict.faults.push_back(
            fmt::format("the beat time went back on {} frames", measures.backwardSteps));
    }
    if (measures.eventsDropped > 0) {
        verdict.faults.push_back(fmt::format("{} events were dropped", measures.eventsDropped));
    }
    return verdict;
}

} // namespace tamboro::desktop
