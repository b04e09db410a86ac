#pragma once

#include "app/model/quarter_data.h"
#include "app/model/spinner_type.h"
#include "app/notation/note_pieces.h"
#include "platform/component.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tamboro {

class NoteGroup;
class RestGroup;

/// The drums with a glyph row of their own beyond the hi-hat (closed and open), snare and
/// kick rows, in the order of a face's `drumRows`.
inline constexpr std::array<Drum, 8> ADDED_ROW_DRUMS = {
    Drum::crossStick, Drum::hihatFoot, Drum::ride,   Drum::rideBell,
    Drum::crash,      Drum::highTom,   Drum::midTom, Drum::floorTom,
};

using AddedRows = std::array<platform::Ref<NoteGroup>, ADDED_ROW_DRUMS.size()>;

/// The glyph rows of a beat face.
struct BeatRows {
    platform::Ref<NoteGroup> hihats;
    platform::Ref<NoteGroup> snares;
    platform::Ref<NoteGroup> kicks;
    platform::Ref<RestGroup> rests;
    platform::Ref<RestGroup> hihatRests;
    AddedRows drumRows{};
};

/// The codes that `drum`'s heads take: its voice's code (from the union of the voice's
/// strokes) in each slot the drum strikes, zero elsewhere.
QuarterRow DrumRowCodes(const QuarterData& data, Drum drum);

/// The marks of `drum`'s strokes: accents, ghost notes, and for the hi-hat (the union of its
/// closed and open strokes) "o" on an open stroke and "+" on a closed one right after an open
/// one in the same quarter.
std::array<NoteMarks, SLOTS_PER_QUARTER> DrumRowMarks(const QuarterData& data, Drum drum);

/// True when any drum strikes `slot` of the beat, ghost notes and the feet included.
bool AnyStrokeAt(const QuarterData& data, std::size_t slot);

/// The snare-stem rule shared by both face kinds and every face kind: the stems of the snare,
/// cross-stick and toms reach the kick's beam line when the kick or the hi-hat foot strikes
/// anywhere in the quarter, and are of normal length otherwise.
bool SnaresExtendedFor(SpinnerType type, const QuarterData& data);

/// Draws `data` into the rows in this order: hi-hats (normal stems, cross heads, closed and
/// open), snares (extended stems when `snaresExtended`), kicks, the rest row, the hi-hat rest
/// row, then the added drums' rows (those of the lower voice's hands extended as the snare).
/// A missing row is logged with `face`, the name of the face's object, and skipped; a face
/// without added rows draws only the three drums.
void DrawBeat(const BeatRows& rows, const QuarterData& data, bool snaresExtended,
              std::string_view face);

} // namespace tamboro
