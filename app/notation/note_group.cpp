#include "app/notation/note_group.h"

#include "platform/engine.h"
#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

void NoteGroup::UpdateNotes(std::span<const NoteLength> noteLengths, bool extended, bool isHihat,
                            std::span<const NoteMarks> marks) {
    if (noteLengths.size() > notes.size()) {
        platform::Log::Error(fmt::format("NoteGroup on '{}': {} codes for {} glyphs; the extra "
                                         "codes are not drawn",
                                         Object().Name(), noteLengths.size(), notes.size()));
    }
    for (std::size_t i = 0; i < noteLengths.size() && i < notes.size(); ++i) {
        if (NoteObject* note = notes[i].Get()) {
            note->UpdateNote(noteLengths[i], extended, isHihat,
                             i < marks.size() ? marks[i] : NoteMarks{});
        } else {
            platform::Log::Error(
                fmt::format("NoteGroup on '{}': glyph [{}] is missing", Object().Name(), i));
        }
    }
}

void NoteGroup::FlashNote(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= notes.size() || !notes[index]) {
        platform::Log::Error(fmt::format("NoteGroup on '{}': no glyph [{}] to flash (row of {})",
                                         Object().Name(), index, notes.size()));
        return;
    }
    notes[index]->FlashNote();
}

} // namespace tamboro
