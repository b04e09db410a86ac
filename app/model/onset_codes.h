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

/// The slots `row` strikes.
OnsetSet OnsetsOf(const HitRow& row);

/// The onsets of one notated voice: the union of its drums' strokes.
OnsetSet VoiceOnsets(const QuarterHits& hits, NotatedVoice voice);

/// A beat from every drum's strokes. The upper voice's codes come from the union of the
/// cymbals (hi-hat by stick, ride, crash), the lower voice's from the union of the rest; the
/// code rows are filled as QuarterData describes.
QuarterData QuarterFromHits(const QuarterHits& hits);

/// The five rows of a beat of plain strokes of the three drums. The hi-hat is the upper voice
/// (strokes in `hihats`, rests in `hihatRests`). Snare and kick form the lower voice: its codes
/// come from the union of their onsets, each slot's code goes to every row that strikes there, and
/// its rests to `rest`.
QuarterData QuarterFromOnsets(OnsetSet hihat, OnsetSet snare, OnsetSet kick);

/// Parses an onset string of four characters, 'x' for a stroke and '-' for none ("x-x-");
/// anything else yields nothing.
std::optional<OnsetSet> ParseOnsets(std::string_view text);

/// The onset string of `onsets`, for example "x-x-".
std::string OnsetText(OnsetSet onsets);

} // namespace tamboro
