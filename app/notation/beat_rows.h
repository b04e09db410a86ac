#pragma once

#include "app/model/bar.h"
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

/// The "3" of a voice of a triplet beat: the number alone over three beamed eighths, a bracket
/// with the number in its gap over any other triplet figure, reaching its last note (the
/// third third, or the second). Every piece is hidden when not needed.
struct TupletMark {
    platform::Ref<platform::SceneObject> mark;         // holds the pieces
    platform::Ref<platform::SceneObject> bracket;      // with its number, to the third third
    platform::Ref<platform::SceneObject> shortBracket; // with its number, to the second
    platform::Ref<platform::SceneObject> number;       // alone
    /// How far the mark moves (in its parent's units, signed) for a voice with accents or
    /// hi-hat marks, so that it stands outside them.
    float shiftForMarks = 0.0f;
};

/// A face's triplet marks, each at its voice's beam line: above the hi-hat's, below the lower
/// voice's with stems of normal length and with stems that reach the kick's beam line.
struct TupletMarks {
    TupletMark upper;
    TupletMark lower;
    TupletMark lowerExtended;
};

/// How a voice of a beat shows its triplet.
enum class TupletLook { none, number, bracket, shortBracket };

/// No "3" for a straight beat, nor for a triplet voice that strikes only on the beat or rests
/// (it lasts the whole quarter); the number alone over three beamed eighths; else a bracket to
/// the figure's last note (short when that is on the second third).
TupletLook TupletLookOf(const QuarterData& data, NotatedVoice voice);

/// The glyph rows of a beat face.
struct BeatRows {
    platform::Ref<NoteGroup> hihats;
    platform::Ref<NoteGroup> snares;
    platform::Ref<NoteGroup> kicks;
    platform::Ref<RestGroup> rests;
    platform::Ref<RestGroup> hihatRests;
    AddedRows drumRows{};
    TupletMarks tuplets{};
};

/// The codes that `drum`'s heads take: its voice's code (from the union of the voice's
/// strokes) in each slot the drum strikes, zero elsewhere.
QuarterRow DrumRowCodes(const QuarterData& data, Drum drum);

/// How the hi-hat comes into a quarter: open when its last stroke before (the foot's included)
/// was an open one.
enum class HihatBefore { closed, open };

/// How the hi-hat leaves the quarter when it comes in as `before`.
HihatBefore HihatAfter(const QuarterData& data, HihatBefore before);

/// How the hi-hat comes into each quarter of a bar that repeats, so that the first quarter
/// follows the last. A missing beat strikes nothing.
std::array<HihatBefore, QUARTERS_PER_BAR>
HihatsIntoQuarters(const std::array<const QuarterData*, QUARTERS_PER_BAR>& beats);

/// The marks of `drum`'s strokes: accents, ghost notes, and for the hi-hat (the union of its
/// closed and open strokes) "o" on an open stroke and "+" on a closed one right after an open
/// one, in the quarter or, with `before` open, before it.
std::array<NoteMarks, SLOTS_PER_QUARTER> DrumRowMarks(const QuarterData& data, Drum drum,
                                                      HihatBefore before = HihatBefore::closed);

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
/// without added rows draws only the three drums. A triplet beat's glyphs stand at thirds of
/// the quarter under their voices' triplet marks (a face without them draws none). `before` says
/// how the hi-hat comes in, for the "+" of a closed stroke after an open one in the quarter before.
void DrawBeat(const BeatRows& rows, const QuarterData& data, bool snaresExtended,
              std::string_view face, HihatBefore before = HihatBefore::closed);

} // namespace tamboro
