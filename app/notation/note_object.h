#pragma once

#include "app/model/note_length.h"
#include "app/notation/note_pieces.h"
#include "platform/component.h"

#include <string_view>

namespace tamboro::platform {
class Animator;
}

namespace tamboro {

/// The note of one voice in one sixteenth slot, drawn from authored pieces that are only
/// shown or hidden. Every piece is an object of the glyph's template; `UpdateNote` sets
/// each of them from the code alone, so a glyph keeps no state besides what is shown.
/// @code
///   note.UpdateNote(NoteLength::eighthLeading, /*isExtended=*/false, /*isHihat=*/true);
///   note.FlashNote();
/// @endcode
class NoteObject : public platform::Component {
public:
    /// The animator trigger that plays the flash.
    static constexpr std::string_view FLASH_TRIGGER = "Flash";

    // Authored pieces, in the template's order.
    platform::Ref<platform::SceneObject> noteHead;
    platform::Ref<platform::SceneObject> noteDot;
    platform::Ref<platform::SceneObject> crossForward;
    platform::Ref<platform::SceneObject> crossBack;
    platform::Ref<platform::SceneObject> noteStem;
    platform::Ref<platform::SceneObject> noteStemExtended;
    platform::Ref<platform::SceneObject> noteEighthLeading;
    platform::Ref<platform::SceneObject> noteEighthHalfTrailing;
    platform::Ref<platform::SceneObject> noteSixteenthLeading;
    platform::Ref<platform::SceneObject> noteSixteenthSecondLeading;
    platform::Ref<platform::SceneObject> noteSixteenthHalfLeading;
    platform::Ref<platform::SceneObject> noteSixteenthHalfTrailing;
    platform::Ref<platform::SceneObject> noteThreeSixteenthLeading;
    platform::Ref<platform::SceneObject> noteEighthLeadingExtended;
    platform::Ref<platform::SceneObject> noteEighthHalfTrailingExtended;
    platform::Ref<platform::SceneObject> noteSixteenthLeadingExtended;
    platform::Ref<platform::SceneObject> noteSixteenthSecondLeadingExtended;
    platform::Ref<platform::SceneObject> noteSixteenthHalfLeadingExtended;
    platform::Ref<platform::SceneObject> noteSixteenthHalfTrailingExtended;
    platform::Ref<platform::SceneObject> noteThreeSixteenthLeadingExtended;
    platform::Ref<platform::SceneObject> accent;
    platform::Ref<platform::SceneObject> accentExtended; // by the extended stem's end
    platform::Ref<platform::SceneObject> ghostParentheses;
    platform::Ref<platform::SceneObject> openMark;
    platform::Ref<platform::SceneObject> openMarkAboveAccent;
    platform::Ref<platform::SceneObject> closedMark;
    platform::Ref<platform::SceneObject> closedMarkAboveAccent;
    platform::Ref<platform::SceneObject> noteEighthTail;    // carries an EighthTail
    platform::Ref<platform::SceneObject> noteSixteenthTail; // carries a SixteenthTail
    platform::Ref<platform::Animator> animator;

    /// Shows the pieces of `length` (NotePiecesFor): a head (or, for the hi-hat, the two
    /// cross strokes), the stem, the extended stem, the dot, and the beam pieces and flags
    /// of the code, the extended beam pieces when `isExtended`. An extended note never has
    /// a flag.
    /// `marks` shows its marks on a stroke (none on an empty slot): the accent by the end of
    /// the stem shown, the open or closed mark above the accent when there is one.
    void UpdateNote(NoteLength length, bool isExtended, bool isHihat, const NoteMarks& marks = {});

    /// Fires the "Flash" trigger on `animator`, whatever the glyph shows.
    void FlashNote();

    /// Draws every beam piece `stretch` times its authored length, from the same stem: 1 on a
    /// beat of sixteenths, 2/3 on a triplet beat, whose eighths stand 4/3 of a slot apart
    /// where the pieces reach two slots.
    void SetBeamStretch(float stretch);

    /// True for the dotted codes: threeSixteenth, threeSixteenthLeading,
    /// threeSixteenthTrailing, threeSixteenthHalfTrailing and threeSixteenthSingle.
    static bool IsDotted(NoteLength length);

private:
    // The three steps of UpdateNote after the head, stems and dot, in this order.
    void SetupEighthBar(const NotePieces& pieces);
    void SetupSixteenthBar(const NotePieces& pieces);
    void SetupThreeSixteenthBar(const NotePieces& pieces);
    /// Shows `normal` or its extended twin when `pieces` shows `piece`; hides the other.
    static void ShowBeam(const platform::Ref<platform::SceneObject>& normal,
                         const platform::Ref<platform::SceneObject>& extended,
                         const NotePieces& pieces, BeamPiece piece);
};

} // namespace tamboro
