#pragma once

#include "app/model/note_length.h"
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
};

} // namespace tamboro
