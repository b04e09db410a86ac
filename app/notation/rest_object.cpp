/*
 * Applies the rest pieces of a code to one glyph; the static queries read the same RestPiecesFor
 * result, so they agree with what is drawn.
 */
#include "app/notation/rest_object.h"

#include "app/notation/note_pieces.h"
#include "app/notation/piece_visibility.h"

namespace tamboro {

void RestObject::UpdateNote(NoteLength length) {
    const RestPieces pieces = RestPiecesFor(length);
    // Shown on top of the eighth rest, not in its place.
    ShowPiece(sixteenthRest, pieces.sixteenthRest);
    ShowPiece(eighthRest, pieces.eighthRest);
    ShowPiece(quarterRest, pieces.quarterRest);
    ShowPiece(noteDot, pieces.dot);
}

bool RestObject::ShouldShowEighth(NoteLength length) {
    return RestPiecesFor(length).eighthRest;
}

bool RestObject::ShouldShowSixteenth(NoteLength length) {
    return RestPiecesFor(length).sixteenthRest;
}

} // namespace tamboro
