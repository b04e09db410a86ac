#include "app/model/tap_tempo.h"

#include "app/model/tempo_range.h"

#include <algorithm>
#include <cmath>

namespace tamboro {

std::optional<std::int32_t> TapTempo::Tap(double seconds) {
    if (count_ > 0 &&
        !(seconds - taps_[count_ - 1] <= RUN_BREAK_SECONDS && seconds > taps_[count_ - 1])) {
        count_ = 0;
    }
    if (count_ == MAX_TAPS) {
        std::rotate(taps_.begin(), taps_.begin() + 1, taps_.end());
        --count_;
    }
    taps_[count_++] = seconds;
    if (count_ < MIN_TAPS) {
        return std::nullopt;
    }
    std::array<double, MAX_TAPS - 1> intervals{};
    const std::size_t n = count_ - 1;
    for (std::size_t i = 0; i < n; ++i) {
        intervals[i] = taps_[i + 1] - taps_[i];
    }
    std::sort(intervals.begin(), intervals.begin() + static_cast<std::ptrdiff_t>(n));
    const double median =
        n % 2 == 1 ? intervals[n / 2] : (intervals[n / 2 - 1] + intervals[n / 2]) / 2.0;
    return ClampedTempo(std::round(60.0 / median));
}

} // namespace tamboro
