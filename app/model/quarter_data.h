#pragma once

#include "app/model/drum_hits.h"
#include "app/model/note_length.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tamboro {

inline constexpr std::size_t SLOTS_PER_QUARTER = 4;
inline constexpr std::size_t TRIPLET_SLOTS = 3;

/// How a beat divides its quarter: four sixteenths, or three triplet eighths. A triplet beat
/// uses slots 0..2 at 0, 1/3 and 2/3 of the quarter, and its slot 3 stays empty in every row,
/// so that every row keeps four entries and a bar sixteen slots whatever its beats' grids.
enum class BeatGrid : std::uint8_t {
    sixteenths,
    triplets,
};

/// The slots a beat on `grid` uses: 4 for sixteenths, 3 for triplets.
constexpr std::size_t SlotsOf(BeatGrid grid) {
    return grid == BeatGrid::triplets ? TRIPLET_SLOTS : SLOTS_PER_QUARTER;
}

/// Where `slot` of a beat on `grid` falls, as a share of the quarter, as written (before any
/// swing): slot / 4 for sixteenths, slot / 3 for triplets.
constexpr double SlotFraction(BeatGrid grid, std::size_t slot) {
    return static_cast<double>(slot) / static_cast<double>(SlotsOf(grid));
}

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

/// How each slot of one drum is struck in one quarter.
using HitRow = std::array<Hit, SLOTS_PER_QUARTER>;

/// Every drum's strokes in one quarter, indexed by DrumIndex.
using QuarterHits = std::array<HitRow, DRUM_COUNT>;

/// One notated quarter-note beat: three voices of strokes and two rows of rest glyphs, and
/// every drum's strokes with their articulation, on the grid of `grid`.
///
/// The five code rows keep their meaning for every beat: `hihats` holds the upper voice's
/// codes where a stick strikes the hi-hat (closed or open), `snare` the lower voice's codes
/// where the snare sounds (head or cross-stick), `kick` those of the kick, and the rest rows
/// the rests of each whole voice. `hits` adds what the rows cannot say: which hi-hat kind,
/// accents and ghost notes, and the drums beyond the three (ride, crash, toms, hi-hat foot).
/// A beat of plain strokes of the three drums has normal hits only. A triplet beat's codes
/// are those of onset_codes.h's triplet table.
struct QuarterData {
    QuarterRow hihats{};     // hi-hat strokes
    QuarterRow hihatRests{}; // rest glyphs of the hi-hat voice
    QuarterRow snare{};      // snare strokes
    QuarterRow kick{};       // kick (bass drum) strokes
    QuarterRow rest{};       // rest glyphs of the lower voice (snare and kick)
    QuarterHits hits{};      // every drum's strokes, by DrumIndex
    BeatGrid grid = BeatGrid::sixteenths;

    /// The slots this beat uses (SlotsOf its grid).
    std::size_t Slots() const { return SlotsOf(grid); }

    /// The row of `voice`; empty for BeatType::none.
    std::span<const NoteLength> Row(BeatType voice) const { return VoiceRow(*this, voice); }

    /// How `drum` strikes each slot.
    const HitRow& Hits(Drum drum) const { return hits[DrumIndex(drum)]; }

    /// True when a hand strikes anything in `slot` (ghost notes too): the sticking labels
    /// name a hand there.
    bool HandStrikesAt(std::size_t slot) const;

    bool operator==(const QuarterData&) const = default;
};

inline bool QuarterData::HandStrikesAt(std::size_t slot) const {
    for (const Drum drum : ALL_DRUMS) {
        if (!IsFootDrum(drum) && IsHit(Hits(drum)[slot])) {
            return true;
        }
    }
    return false;
}

} // namespace tamboro
