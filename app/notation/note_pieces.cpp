/*
 * Decides which pieces a note or rest glyph shows for a code, without touching scene objects. The
 * functions depend on their arguments alone, and NoteObject and RestObject apply the returned
 * structs to their own pieces. A code that matches no beam or flag test simply leaves those
 * entries false.
 */
#include "app/notation/note_pieces.h"

namespace tamboro {

bool IsDottedNote(NoteLength length) {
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

NotePieces NotePiecesFor(NoteLength length, bool isExtended, bool isHihat) {
    using enum NoteLength;
    NotePieces pieces;
    const bool played = length != zero;
    pieces.head = played && !isHihat;
    pieces.cross = played && isHihat;
    pieces.stem = played;
    // A quarter note keeps its own stem even in an extended row.
    pieces.stemExtended = isExtended && length > quarter;
    pieces.dot = IsDottedNote(length);
    const auto beam = [&pieces](BeamPiece piece, bool shown) {
        // The enum value is the array index, so BEAM_PIECE_COUNT must grow with BeamPiece.
        pieces.beams[static_cast<std::size_t>(piece)] = shown;
    };
    beam(BeamPiece::eighthLeading, length == eighthLeading);
    beam(BeamPiece::eighthHalfTrailing, length == eighthHalfTrailing);
    beam(BeamPiece::sixteenthLeading, length == sixteenthLeading);
    // Two codes need the primary beam to the next slot: sixteenthLeading pairs it with a full
    // secondary beam, sixteenthHalfLeading with a half-slot stub.
    beam(BeamPiece::sixteenthSecondLeading,
         length == sixteenthLeading || length == sixteenthHalfLeading);
    beam(BeamPiece::sixteenthHalfLeading, length == sixteenthHalfLeading);
    beam(BeamPiece::sixteenthHalfTrailing, length == sixteenthHalfTrailing);
    beam(BeamPiece::threeSixteenthLeading, length == threeSixteenthLeading);
    // Set even when the code has no beam; it has an effect only together with an entry in beams.
    pieces.beamsExtended = isExtended;
    // An extended note shares its stem end with the kick's, whose flag serves both.
    const bool single =
        length == eighthSingle || length == sixteenthSingle || length == threeSixteenthSingle;
    // The flags add up: sixteenthSingle gets this one and the sixteenth flag, while
    // threeSixteenthSingle gets this one and a dot.
    pieces.eighthTail = single && !isExtended;
    pieces.sixteenthTail = length == sixteenthSingle && !isExtended;
    return pieces;
}

RestPieces RestPiecesFor(NoteLength length) {
    using enum NoteLength;
    // Rests are composed too: threeSixteenth sets eighthRest, sixteenthRest and dot, while
    // threeQuarter sets only eighthRest and dot.
    return {.quarterRest = length == quarter,
            .eighthRest = length == eighth || length == sixteenth || length == threeSixteenth ||
                          length == threeQuarter,
            .sixteenthRest = length == sixteenth || length == threeSixteenth,
            .dot = length == threeSixteenth || length == threeQuarter};
}

} // namespace tamboro
