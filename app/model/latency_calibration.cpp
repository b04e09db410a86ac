/*
 * Collects each tap's signed distance from its nearest click in milliseconds, then proposes the
 * rounded, clamped median of those distances.
 */
#include "app/model/latency_calibration.h"

#include <algorithm>
#include <cmath>

namespace tamboro {

void LatencyCalibration::Tap(double beat, double tempo) {
    const double click = std::round(beat);
    // The negated test also turns away a NaN tempo. Beat 7.5 rounds to 8 and is dropped.
    if (!(tempo > 0.0) || click < 0.0 || click >= CLICKS) {
        return;
    }
    // Early taps are negative; beat 2.05 at tempo 120 gives 25 ms.
    offsetsMs.push_back((beat - click) * 60000.0 / tempo);
}

std::optional<std::int32_t> LatencyCalibration::Proposed() const {
    if (offsetsMs.size() < static_cast<std::size_t>(MIN_TAPS)) {
        return std::nullopt;
    }
    // Sorting a copy keeps this method const and the taps in order.
    std::vector<double> sorted = offsetsMs;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    return std::clamp(static_cast<std::int32_t>(std::lround(median)), -MAX_OFFSET_MS,
                      MAX_OFFSET_MS);
}

} // namespace tamboro
