#pragma once

#include <cstdint>

namespace tamboro {

inline constexpr std::int32_t STRAIGHT_SWING_PERCENT = 50;
inline constexpr std::int32_t TRIPLET_SWING_PERCENT = 66;
inline constexpr std::int32_t DOTTED_SWING_PERCENT = 75;

/// Where the off-beat eighth falls for a swing amount in percent of the beat (50 straight,
/// 75 dotted). Drummers call the triplet feel 66 %; what they mean is two thirds exactly.
/// Amounts outside 50..75 are clamped.
double SwingFractionForPercent(std::int32_t percent);

/// How a variation is felt: the grid it is written on is straight sixteenths, and its eighths
/// are played straight or swung by an amount. A later grid of triplets would sit beside the
/// swing here, so that every reader of a bar asks one record how to place its slots.
struct VariationFeel {
    std::int32_t swingPercent = STRAIGHT_SWING_PERCENT; // 50 straight .. 75

    bool IsSwung() const { return swingPercent > STRAIGHT_SWING_PERCENT; }
    /// The off-beat eighth's place in the beat, as SwungStep takes it.
    double SwingFraction() const { return SwingFractionForPercent(swingPercent); }

    bool operator==(const VariationFeel&) const = default;
};

} // namespace tamboro
