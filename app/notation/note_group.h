#pragma once

#include "app/model/note_length.h"
#include "app/model/quarter_data.h"
#include "app/notation/note_object.h"
#include "platform/component.h"

#include <span>
#include <vector>

namespace tamboro {

/// One row of note glyphs of a beat face: one glyph per sixteenth slot, left to right.
class NoteGroup : public platform::Component {
public:
    std::vector<platform::Ref<NoteObject>> notes;

    /// Gives glyph i code i of `noteLengths`. A shorter list leaves the remaining glyphs as
    /// they were; codes beyond the last glyph are logged and ignored.
    /// Glyph i shows `marks[i]` when given (none otherwise).
    void UpdateNotes(std::span<const NoteLength> noteLengths, bool extended, bool isHihat,
                     std::span<const NoteMarks> marks = {});
    /// Flashes glyph `index`; an index outside the row is logged and ignored.
    void FlashNote(int index);

    /// Places the glyphs for a beat on `grid`: where they were authored for sixteenths; for
    /// triplets slot s at s thirds of the quarter (4/3 of an authored slot apart from the
    /// first), with beams stretched to match. The authored places are read on the first call.
    void LayOutFor(BeatGrid grid);

private:
    std::vector<float> authoredX;
};

/// Where slot `slot` of a beat on `grid` stands, from the authored places of slots 0 and 1 of
/// a row of sixteenths.
float SlotXOn(BeatGrid grid, std::size_t slot, float firstX, float secondX);

} // namespace tamboro
