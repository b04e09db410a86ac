/*
 * Drives one row of glyphs by index: codes, marks, positions and flashes all go to the glyph with
 * the same slot number. LayOutFor moves the glyphs between the sixteenth and triplet grids and
 * stretches their beams to suit, working from the authored positions it stored on its first call.
 * UpdateNotes changes only what the glyphs show, not where they stand.
 */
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

float SlotXOn(BeatGrid grid, std::size_t slot, float firstX, float secondX) {
    // The quarter's full width is shared among the grid's slots. With slots 0 and 1 authored at x
    // = 0 and 3, a triplet grid has spacing 3 * 4 / 3 = 4, so slot 2 stands at 8.
    const float spacing = (secondX - firstX) * static_cast<float>(SLOTS_PER_QUARTER) /
                          static_cast<float>(SlotsOf(grid));
    return firstX + spacing * static_cast<float>(slot);
}

void NoteGroup::LayOutFor(BeatGrid grid) {
    // Read only once, because the loop below overwrites the positions; reading them again after a
    // triplet layout would take moved places for authored ones. A missing glyph stores 0 to keep
    // the indexes aligned.
    if (authoredX.empty()) {
        for (const platform::Ref<NoteObject>& note : notes) {
            authoredX.push_back(note ? note->Object().LocalPosition().x : 0.0f);
        }
    }
    // The spacing comes from the first two places, so a shorter row is left as it stands.
    if (authoredX.size() < 2) {
        return;
    }
    // A triplet beat beams only eighths, whose pieces reach two authored slots: its eighths
    // stand 4/3 of a slot apart.
    constexpr float TRIPLET_BEAM_STRETCH = (4.0f / 3.0f) / 2.0f;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        NoteObject* note = notes[i].Get();
        if (note == nullptr) {
            continue;
        }
        glm::vec3 position = note->Object().LocalPosition();
        position.x = grid == BeatGrid::sixteenths ? authoredX[i]
                                                  : SlotXOn(grid, i, authoredX[0], authoredX[1]);
        note->Object().SetLocalPosition(position);
        // Set on both grids, so a row that returns to sixteenths gets its full beam length back.
        note->SetBeamStretch(grid == BeatGrid::sixteenths ? 1.0f : TRIPLET_BEAM_STRETCH);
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
