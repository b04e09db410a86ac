#pragma once

#include <cstdint>

namespace tamboro::platform {

/// Which loops ("bars") of a sequencer sound: a start bar (a count-in keeps the drums out
/// of its bars), an end bar (a count-in heard with the click off), and the gap click's
/// silent bars, counted from `gapFromBar`. Decided per bar from the bar's number alone, so
/// the audio thread and the screen agree on every bar without sharing any state.
struct BarGate {
    static constexpr std::int64_t kNoEnd = -1;

    /// The notes of the loop's first beat also sound once in the beat from -1 to 0 that
    /// follows a reset, at the same places within the beat: a count-in of one beat. Loops
    /// and gaps do not apply to it.
    bool leadIn = false;

    std::int64_t firstBar = 0;
    std::int64_t endBar = kNoEnd;
    std::int64_t gapFromBar = 0;
    /// Pattern gap: `playBars` sounding, then `muteBars` silent; off while either is 0.
    int playBars = 0;
    int muteBars = 0;
    /// Random gap: each bar silent with this chance, 0 (off) to 100.
    int muteChancePercent = 0;
    std::uint32_t seed = 0;

    /// True when bar `bar` (0 = the loop that starts at beat 0) is in the gap's silence.
    constexpr bool InGap(std::int64_t bar) const {
        if (bar < gapFromBar) {
            return false;
        }
        const std::int64_t counted = bar - gapFromBar;
        if (playBars > 0 && muteBars > 0) {
            return counted % (playBars + muteBars) >= playBars;
        }
        if (muteChancePercent > 0) {
            return Mix(static_cast<std::uint64_t>(counted) ^
                       (static_cast<std::uint64_t>(seed) << 32U)) %
                       100U <
                   static_cast<std::uint64_t>(muteChancePercent);
        }
        return false;
    }

    constexpr bool Plays(std::int64_t bar) const {
        return bar >= firstBar && (endBar == kNoEnd || bar < endBar) && !InGap(bar);
    }

    friend constexpr bool operator==(const BarGate&, const BarGate&) = default;

private:
    // A 64-bit finaliser: neighbouring bar numbers give unrelated values.
    static constexpr std::uint64_t Mix(std::uint64_t value) {
        value += 0x9E3779B97F4A7C15ULL;
        value = (value ^ (value >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        value = (value ^ (value >> 27U)) * 0x94D049BB133111EBULL;
        return value ^ (value >> 31U);
    }
};

} // namespace tamboro::platform
