#include "app/notation/note_object.h"

#include "app/notation/piece_visibility.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace tamboro {

void NoteObject::UpdateNote(NoteLength length, bool isExtended, bool isHihat) {
    const bool played = length != NoteLength::zero;
    ShowPiece(noteHead, played && !isHihat);
    ShowPiece(crossForward, played && isHihat);
    ShowPiece(crossBack, played && isHihat);
    ShowPiece(noteStem, played);
    // A quarter note keeps its own stem even in an extended row.
    ShowPiece(noteStemExtended, isExtended && length > NoteLength::quarter);
    ShowPiece(noteDot, IsDotted(length));
    SetupEighthBar(length, isExtended);
    SetupSixteenthBar(length, isExtended);
    SetupThreeSixteenthBar(length, isExtended);
}

void NoteObject::FlashNote() {
    platform::Animator* player = animator.Get();
    if (player == nullptr) {
        platform::Log::Error("NoteObject on '" + Object().Name() + "' has no animator to flash");
        return;
    }
    player->SetTrigger(FLASH_TRIGGER);
}

bool NoteObject::IsDotted(NoteLength length) {
    switch (length) {
    case NoteLength::threeSixteenth:
    case NoteLength::threeSixteenthLeading:
    case NoteLength::threeSixteenthTrailing:
    case NoteLength::threeSixteenthHalfTrailing:
    case NoteLength::threeSixteenthSingle:
        return true;
    default:
        return false;
    }
}

void NoteObject::ShowBeam(const platform::Ref<platform::SceneObject>& normal,
                          const platform::Ref<platform::SceneObject>& extended, bool shown,
                          bool isExtended) {
    ShowPiece(normal, shown && !isExtended);
    ShowPiece(extended, shown && isExtended);
}

void NoteObject::SetupEighthBar(NoteLength length, bool isExtended) {
    ShowBeam(noteEighthLeading, noteEighthLeadingExtended, length == NoteLength::eighthLeading,
             isExtended);
    ShowBeam(noteEighthHalfTrailing, noteEighthHalfTrailingExtended,
             length == NoteLength::eighthHalfTrailing, isExtended);
    const bool flagged = length == NoteLength::eighthSingle ||
                         length == NoteLength::sixteenthSingle ||
                         length == NoteLength::threeSixteenthSingle;
    ShowPiece(noteEighthTail, flagged && !isExtended);
}

void NoteObject::SetupSixteenthBar(NoteLength length, bool isExtended) {
    ShowBeam(noteSixteenthLeading, noteSixteenthLeadingExtended,
             length == NoteLength::sixteenthLeading, isExtended);
    ShowBeam(noteSixteenthSecondLeading, noteSixteenthSecondLeadingExtended,
             length == NoteLength::sixteenthLeading || length == NoteLength::sixteenthHalfLeading,
             isExtended);
    ShowBeam(noteSixteenthHalfLeading, noteSixteenthHalfLeadingExtended,
             length == NoteLength::sixteenthHalfLeading, isExtended);
    ShowBeam(noteSixteenthHalfTrailing, noteSixteenthHalfTrailingExtended,
             length == NoteLength::sixteenthHalfTrailing, isExtended);
    ShowPiece(noteSixteenthTail, length == NoteLength::sixteenthSingle && !isExtended);
}

void NoteObject::SetupThreeSixteenthBar(NoteLength length, bool isExtended) {
    ShowBeam(noteThreeSixteenthLeading, noteThreeSixteenthLeadingExtended,
             length == NoteLength::threeSixteenthLeading, isExtended);
}

} // namespace tamboro
