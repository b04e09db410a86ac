#pragma once

#include "app/model/quarter_data.h"

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace tamboro {

/// The onset slots of one voice in one quarter: bit s set means a stroke starts in slot s.
using OnsetSet = std::bitset<SLOTS_PER_QUARTER>;

/// The codes of one voice of one quarter: the strokes and the rest glyphs before them.
struct VoiceCodes {
    QuarterRow slots{};
    QuarterRow rests{};

    bool operator==(const VoiceCodes&) const = default;
};

/// The notation of one voice: a note lasts until the voice's next onset within the quarter,
/// and a rest fills only the gap before the first onset (so `rests` is non-zero at slot 0
/// only, and only when slot 0 has no onset).
VoiceCodes CodesForOnsets(OnsetSet onsets);

/// The same rule for a voice of a triplet beat (onsets in slots 0..2 only; slot 3 is
/// ignored). Each slot is a triplet eighth and the codes name the values written under the
/// triplet's "3": `eighth...` codes a triplet eighth, `quarter` two of them; the rest at slot
/// 0 is an eighth rest before slot 1 and a `quarter` rest before slot 2. A voice without
/// onsets rests the whole beat (a plain quarter rest, no triplet).
/// | S | slot codes | rest row |
/// |---|---|---|
/// | {} | – | 0:quarter |
/// | {0} | 0:quarter | – |
/// | {0,1} | 0:eighthSingle 1:quarter | – |
/// | {0,2} | 0:quarter 2:eighthSingle | – |
/// | {0,1,2} | 0:eighthLeading 1:eighthLeading 2:eighth | – |
/// | {1} | 1:quarter | 0:eighth |
/// | {1,2} | 1:eighthLeading 2:eighth | 0:eighth |
/// | {2} | 2:eighthSingle | 0:quarter |
VoiceCodes TripletCodesForOnsets(OnsetSet onsets);

/// CodesForOnsets or TripletCodesForOnsets, by `grid`.
VoiceCodes CodesForOnsets(OnsetSet onsets, BeatGrid grid);

/// The slots `row` strikes.
OnsetSet OnsetsOf(const HitRow& row);

/// The onsets of one notated voice: the union of its drums' strokes.
OnsetSet VoiceOnsets(const QuarterHits& hits, NotatedVoice voice);

/// A beat from every drum's strokes. The upper voice's codes come from the union of the
/// cymbals (hi-hat by stick, ride, crash), the lower voice's from the union of the rest; the
/// code rows are filled as QuarterData describes. A triplet beat's slot 3 must be empty.
QuarterData QuarterFromHits(const QuarterHits& hits, BeatGrid grid = BeatGrid::sixteenths);

/// The five rows of a beat of plain strokes of the three drums. The hi-hat is the upper voice
/// (strokes in `hihats`, rests in `hihatRests`). Snare and kick form the lower voice: its codes
/// come from the union of their onsets, each slot's code goes to every row that strikes there, and
/// its rests to `rest`.
QuarterData QuarterFromOnsets(OnsetSet hihat, OnsetSet snare, OnsetSet kick,
                              BeatGrid grid = BeatGrid::sixteenths);

/// Parses an onset string of four characters, 'x' for a stroke and '-' for none ("x-x-");
/// anything else yields nothing.
std::optional<OnsetSet> ParseOnsets(std::string_view text);

/// The onset string of `onsets`, for example "x-x-".
std::string OnsetText(OnsetSet onsets);

} // namespace tamboro
