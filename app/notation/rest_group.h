#pragma once

#include "app/model/note_length.h"
#include "app/notation/rest_object.h"
#include "platform/component.h"

#include <span>
#include <vector>

namespace tamboro {

/// One row of rest glyphs of a beat face: one glyph per sixteenth slot, left to right.
class RestGroup : public platform::Component {
public:
    std::vector<platform::Ref<RestObject>> rests;

    /// Gives glyph i code i of `noteLengths`. A shorter list leaves the remaining glyphs as
    /// they were; codes beyond the last glyph are logged and ignored.
    void UpdateNotes(std::span<const NoteLength> noteLengths);
};

} // namespace tamboro
