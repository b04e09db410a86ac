#include "app/notation/rest_object.h"

#include "app/notation/piece_visibility.h"

namespace tamboro {

void RestObject::UpdateNote(NoteLength length) {
    ShowPiece(sixteenthRest, ShouldShowSixteenth(length));
    ShowPiece(eighthRest, ShouldShowEighth(length));
    ShowPiece(quarterRest, length == NoteLength::quarter);
    ShowPiece(noteDot, length == NoteLength::threeSixteenth || length == NoteLength::threeQuarter);
}

bool RestObject::ShouldShowEighth(NoteLength length) {
    return length == NoteLength::eighth || length == NoteLength::sixteenth ||
           length == NoteLength::threeSixteenth || length == NoteLength::threeQuarter;
}

bool RestObject::ShouldShowSixteenth(NoteLength length) {
    return length == NoteLength::sixteenth || length == NoteLength::threeSixteenth;
}

} // namespace tamboro
