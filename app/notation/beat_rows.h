#pragma once

#include "app/model/quarter_data.h"
#include "app/model/spinner_type.h"
#include "platform/engine.h"

#include <string_view>

namespace tamboro {

class NoteGroup;
class RestGroup;

/// The five glyph rows of a beat face.
struct BeatRows {
    platform::Ref<NoteGroup> hihats;
    platform::Ref<NoteGroup> snares;
    platform::Ref<NoteGroup> kicks;
    platform::Ref<RestGroup> rests;
    platform::Ref<RestGroup> hihatRests;
};

/// The snare-stem rule shared by both face kinds and every face kind: the snare stems reach
/// the kick's beam line when the kick strikes anywhere in the quarter, and are of normal
/// length otherwise.
bool SnaresExtendedFor(SpinnerType type, const QuarterData& data);

/// Draws `data` into the rows in this order: hi-hats (normal stems, cross heads), snares
/// (extended stems when `snaresExtended`), kicks, the rest row, the hi-hat rest row. A
/// missing row is logged with `face`, the name of the face's object, and skipped.
void DrawBeat(const BeatRows& rows, const QuarterData& data, bool snaresExtended,
              std::string_view face);

} // namespace tamboro
