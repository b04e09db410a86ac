#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tamboro {

/// Tap-to-calibrate for the latency offset: the player taps along with eight clicks; each
/// tap is measured against the nearest click as the clock places it, and the median of
/// those differences, in whole milliseconds within ±150, is the proposed offset. The median
/// leaves out a tap or two that missed.
class LatencyCalibration {
public:
    static constexpr int CLICKS = 8;
    static constexpr int MIN_TAPS = 4;
    static constexpr std::int32_t MAX_OFFSET_MS = 150;

    /// Records a tap at clock beat `beat` (clicks fall on beats 0..7) at `tempo` quarter
    /// beats per minute; taps more than half a beat from every click are ignored.
    void Tap(double beat, double tempo);
    /// The proposed offset once enough taps were taken.
    std::optional<std::int32_t> Proposed() const;
    std::size_t Taps() const { return offsetsMs.size(); }
    void Clear() { offsetsMs.clear(); }

private:
    std::vector<double> offsetsMs;
};

} // namespace tamboro
