#pragma once

#include "app/model/note_length.h"

#include <array>
#include <cstddef>
#include <span>

namespace tamboro {

inline constexpr std::size_t SLOTS_PER_QUARTER = 4;

/// One row of a quarter-note beat: one code per sixteenth slot; entry 0 falls on the beat.
using QuarterRow = std::array<NoteLength, SLOTS_PER_QUARTER>;

/// The row of `voice` in a record of rows (one beat, or a whole bar); empty for `none`.
template <class Rows>
std::span<const NoteLength> VoiceRow(const Rows& rows, BeatType voice) {
    switch (voice) {
    case BeatType::hihat:
        return rows.hihats;
    case BeatType::snare:
        return rows.snare;
    case BeatType::kick:
        return rows.kick;
    case BeatType::rest:
        return rows.rest;
    case BeatType::none:
        break;
    }
    return {};
}

/// One notated quarter-note beat: three voices of strokes and two rows of rest glyphs.
struct QuarterData {
    QuarterRow hihats{};     // hi-hat strokes
    QuarterRow hihatRests{}; // rest glyphs of the hi-hat voice
    QuarterRow snare{};      // snare strokes
    QuarterRow kick{};       // kick (bass drum) strokes
    QuarterRow rest{};       // rest glyphs of the lower voice (snare and kick)

    /// The row of `voice`; empty for BeatType::none.
    std::span<const NoteLength> Row(BeatType voice) const { return VoiceRow(*this, voice); }

    bool operator==(const QuarterData&) const = default;
};

} // namespace tamboro
