#pragma once

#include <cstdint>

namespace tamboro {

/// The code of one sixteenth slot of one voice. `zero` means nothing is played or drawn in
/// the slot; every other value means a stroke starts there (in a rest row: a rest glyph
/// stands there) and names the glyph shape. Playback only tests zero against non-zero.
enum class NoteLength : std::int32_t {
    zero = 0,
    quarter = 1,
    eighth = 2,
    eighthSingle = 3,
    eighthLeading = 4,
    eighthHalfTrailing = 5,
    sixteenth = 6,
    sixteenthSingle = 7,
    sixteenthLeading = 8,
    sixteenthHalfLeading = 9,
    sixteenthHalfTrailing = 10,
    threeSixteenth = 11,
    threeSixteenthLeading = 12,
    threeSixteenthTrailing = 13,
    threeSixteenthHalfTrailing = 14,
    threeQuarter = 15,
    threeSixteenthSingle = 16,
};

/// The voices of a beat.
enum class BeatType : std::int32_t {
    none = 0,
    hihat = 1,
    snare = 2,
    kick = 3,
    rest = 4,
};

/// True when `code` starts a stroke (or places a rest glyph) in its slot.
constexpr bool IsStroke(NoteLength code) {
    return code != NoteLength::zero;
}

} // namespace tamboro
