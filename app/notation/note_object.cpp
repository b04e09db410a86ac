/*
 * Translates a note code into visible and hidden pieces. UpdateNote asks NotePiecesFor which
 * pieces the code needs, then sets the marks, head, stems and dot, and leaves beams and flags to
 * the three Setup steps. Each call writes both the shown and the hidden state, so nothing from the
 * previous code remains. Beam length is separate: SetBeamStretch changes the transforms of the
 * beam pieces and not their visibility.
 */
#include "app/notation/note_object.h"

#include "app/notation/note_pieces.h"
#include "app/notation/piece_visibility.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <algorithm>

namespace tamboro {

void NoteObject::UpdateNote(NoteLength length, bool isExtended, bool isHihat,
                            const NoteMarks& marks) {
    const NotePieces pieces = NotePiecesFor(length, isExtended, isHihat);
    // The stem is the test for a stroke: a code without one hides every mark, whatever `marks`
    // holds.
    const bool played = pieces.stem;
    const bool accented = played && marks.accent;
    // At most one of the two accents shows, chosen by which stem end it belongs to. An accented
    // open note on a normal stem therefore shows `accent` and openMarkAboveAccent, while openMark
    // stays hidden.
    ShowPiece(accent, accented && !pieces.stemExtended);
    ShowPiece(accentExtended, accented && pieces.stemExtended);
    ShowPiece(ghostParentheses, played && marks.ghost);
    ShowPiece(openMark, played && marks.open && !accented);
    ShowPiece(openMarkAboveAccent, played && marks.open && accented);
    ShowPiece(closedMark, played && marks.closed && !accented);
    ShowPiece(closedMarkAboveAccent, played && marks.closed && accented);
    ShowPiece(noteHead, pieces.head);
    ShowPiece(crossForward, pieces.cross);
    ShowPiece(crossBack, pieces.cross);
    ShowPiece(noteStem, pieces.stem);
    ShowPiece(noteStemExtended, pieces.stemExtended);
    ShowPiece(noteDot, pieces.dot);
    // The three steps write separate pieces and together cover every beam and flag, so each of
    // them must run even when the code has no beam.
    SetupEighthBar(pieces);
    SetupSixteenthBar(pieces);
    SetupThreeSixteenthBar(pieces);
}

void NoteObject::FlashNote() {
    platform::Animator* player = animator.Get();
    if (player == nullptr) {
        platform::Log::Error("NoteObject on '" + Object().Name() + "' has no animator to flash");
        return;
    }
    player->SetTrigger(FLASH_TRIGGER);
}

// Position and scale are set outright in x, not multiplied onto the current values, so repeated
// calls with the same stretch give the same result. Flags are not in the list and keep their size.
void NoteObject::SetBeamStretch(float stretch) {
    for (const platform::Ref<platform::SceneObject>* beam :
         {&noteEighthLeading, &noteEighthHalfTrailing, &noteSixteenthLeading,
          &noteSixteenthSecondLeading, &noteSixteenthHalfLeading, &noteSixteenthHalfTrailing,
          &noteThreeSixteenthLeading, &noteEighthLeadingExtended, &noteEighthHalfTrailingExtended,
          &noteSixteenthLeadingExtended, &noteSixteenthSecondLeadingExtended,
          &noteSixteenthHalfLeadingExtended, &noteSixteenthHalfTrailingExtended,
          &noteThreeSixteenthLeadingExtended}) {
        platform::SceneObject* piece = beam->Get();
        if (piece == nullptr) {
            continue;
        }
        // A piece's mesh starts at its stem; the stretch keeps that end where it is.
        float start = 0.0f;
        // Without a renderer or vertices the start stays 0, and the piece is scaled about its own
        // origin at x = 0.
        if (const auto* renderer = piece->GetComponent<platform::MeshRenderer>()) {
            const platform::Mesh2D& mesh = renderer->Mesh();
            if (!mesh.vertices.empty()) {
                start = mesh.vertices.front().x;
                for (const glm::vec2& vertex : mesh.vertices) {
                    start = std::min(start, vertex.x);
                }
            }
        }
        glm::vec3 position = piece->LocalPosition();
        // Scaling moves the mesh's left end from start to start * stretch, and this offset puts it
        // back. With start = 3 and stretch = 2/3, the end would fall at 2, and the offset 3 * 1/3
        // = 1 returns it to 3.
        position.x = start * (1.0f - stretch);
        piece->SetLocalPosition(position);
        glm::vec3 scale = piece->LocalScale();
        scale.x = stretch;
        piece->SetLocalScale(scale);
    }
}

bool NoteObject::IsDotted(NoteLength length) {
    return IsDottedNote(length);
}

void NoteObject::ShowBeam(const platform::Ref<platform::SceneObject>& normal,
                          const platform::Ref<platform::SceneObject>& extended,
                          const NotePieces& pieces, BeamPiece piece) {
    // The twin is picked by beamsExtended, whereas the accent goes by stemExtended. When the code
    // lacks this beam piece, both twins are hidden.
    ShowPiece(normal, pieces.Beam(piece) && !pieces.beamsExtended);
    ShowPiece(extended, pieces.Beam(piece) && pieces.beamsExtended);
}

void NoteObject::SetupEighthBar(const NotePieces& pieces) {
    ShowBeam(noteEighthLeading, noteEighthLeadingExtended, pieces, BeamPiece::eighthLeading);
    ShowBeam(noteEighthHalfTrailing, noteEighthHalfTrailingExtended, pieces,
             BeamPiece::eighthHalfTrailing);
    // A flag has a single piece with no extended twin, so it bypasses ShowBeam.
    ShowPiece(noteEighthTail, pieces.eighthTail);
}

void NoteObject::SetupSixteenthBar(const NotePieces& pieces) {
    ShowBeam(noteSixteenthLeading, noteSixteenthLeadingExtended, pieces,
             BeamPiece::sixteenthLeading);
    ShowBeam(noteSixteenthSecondLeading, noteSixteenthSecondLeadingExtended, pieces,
             BeamPiece::sixteenthSecondLeading);
    ShowBeam(noteSixteenthHalfLeading, noteSixteenthHalfLeadingExtended, pieces,
             BeamPiece::sixteenthHalfLeading);
    ShowBeam(noteSixteenthHalfTrailing, noteSixteenthHalfTrailingExtended, pieces,
             BeamPiece::sixteenthHalfTrailing);
    ShowPiece(noteSixteenthTail, pieces.sixteenthTail);
}

void NoteObject::SetupThreeSixteenthBar(const NotePieces& pieces) {
    ShowBeam(noteThreeSixteenthLeading, noteThreeSixteenthLeadingExtended, pieces,
             BeamPiece::threeSixteenthLeading);
}

} // namespace tamboro
