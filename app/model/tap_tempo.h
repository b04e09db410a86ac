#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tamboro {

/// Tap tempo: from the fourth tap of a run on, the tempo of the median interval between the
/// last taps (up to eight), rounded and brought into the app's tempo range. The median
/// shrugs off one hurried or late tap. A pause of more than two seconds starts a new run.
class TapTempo {
public:
    static constexpr std::size_t MIN_TAPS = 4;
    static constexpr std::size_t MAX_TAPS = 8;
    static constexpr double RUN_BREAK_SECONDS = 2.0;

    /// Records a tap at `seconds` (any steady clock); returns the tempo when the run has
    /// enough taps.
    std::optional<std::int32_t> Tap(double seconds);
    void Clear() { count = 0; }
    std::size_t Taps() const { return count; }

private:
    std::array<double, MAX_TAPS> taps{};
    std::size_t count = 0;
};

} // namespace tamboro
