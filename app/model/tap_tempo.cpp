/*
 * Turns a run of tap times into a tempo through the median gap between the taps kept.
 */
#include "app/model/tap_tempo.h"

#include "app/model/tempo_range.h"

#include <algorithm>
#include <cmath>

namespace tamboro {

std::optional<std::int32_t> TapTempo::Tap(double seconds) {
    // Written as a negation so that a NaN, repeated or backward time also starts a new run; the
    // gaps kept are therefore positive.
    if (count > 0 &&
        !(seconds - taps[count - 1] <= RUN_BREAK_SECONDS && seconds > taps[count - 1])) {
        count = 0;
    }
    if (count == MAX_TAPS) {
        std::rotate(taps.begin(), taps.begin() + 1, taps.end());
        --count;
    }
    taps[count++] = seconds;
    if (count < MIN_TAPS) {
        return std::nullopt;
    }
    std::array<double, MAX_TAPS - 1> intervals{};
    const std::size_t n = count - 1;
    for (std::size_t i = 0; i < n; ++i) {
        intervals[i] = taps[i + 1] - taps[i];
    }
    std::sort(intervals.begin(), intervals.begin() + static_cast<std::ptrdiff_t>(n));
    // Gaps of 0.5, 0.5 and 0.9 give 0.5, hence 120 before clamping.
    const double median =
        n % 2 == 1 ? intervals[n / 2] : (intervals[n / 2 - 1] + intervals[n / 2]) / 2.0;
    return ClampedTempo(std::round(60.0 / median));
}

} // namespace tamboro
