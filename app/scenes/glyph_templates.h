#pragma once

// The note and rest glyph templates of one voice: every piece of a glyph is authored here,
// hidden until the glyph is given a code.

#include "app/scenes/notation_layout.h"
#include "platform/engine_fwd.h"
#include "platform/widgets.h"

#include <glm/vec3.hpp>
#include <memory>

namespace tamboro {
class NoteObject;
class RestObject;
} // namespace tamboro

namespace tamboro::art {

/// The head a cross row draws in place of the two cross strokes, or beside them.
enum class CrossShape {
    cross,        // hi-hat, ride, hi-hat foot
    ledgerCross,  // the crash: a cross on a ledger line
    circledCross, // the cross-stick
    diamond,      // the ride bell
};

/// Where the pieces of one voice's note glyphs go, in staff spaces.
struct NoteVoiceArt {
    bool crossHead = false; // the cross strokes (or `crossShape`) stand in for the head
    CrossShape crossShape = CrossShape::cross;
    bool stemUp = false;
    float headY = 0.0f;
    float stemEnd = 0.0f;         // end of the normal stem: the beam line of its beams
    float extendedStemEnd = 0.0f; // end of the extended stem and its beam line
};

/// Where one rest row's glyphs go: the centre of the rest symbols, in staff spaces.
struct RestVoiceArt {
    float centreY = 0.0f;
};

using SharedMesh = std::shared_ptr<const platform::Mesh2D>;

/// The meshes of one voice's note pieces, made once and shared by all its glyphs.
struct NoteMeshes {
    SharedMesh head, dot, crossForward, crossBack, stem, stemExtended;
    // The seven beam pieces, normal and extended, in the glyph's field order.
    SharedMesh eighthLeading, eighthHalfTrailing, sixteenthLeading, sixteenthSecondLeading,
        sixteenthHalfLeading, sixteenthHalfTrailing, threeSixteenthLeading;
    SharedMesh eighthLeadingExtended, eighthHalfTrailingExtended, sixteenthLeadingExtended,
        sixteenthSecondLeadingExtended, sixteenthHalfLeadingExtended, sixteenthHalfTrailingExtended,
        threeSixteenthLeadingExtended;
    // The marks: the accent by the normal and by the extended stem's end, the ghost note's
    // parentheses, and the hi-hat's open and closed marks level with an accent and above one.
    SharedMesh accent, accentExtended, ghostParentheses, open, openAboveAccent, closed,
        closedAboveAccent;
};

/// The meshes of one rest row's pieces.
struct RestMeshes {
    SharedMesh sixteenthRest, eighthRest, quarterRest, dot;
};

/// The pieces of a voice's notes on slots `slotWidth` staff spaces apart (beams reach the
/// next slots' stems).
NoteMeshes MakeNoteMeshes(const NoteVoiceArt& voice, float slotWidth = layout::SLOT_WIDTH);
RestMeshes MakeRestMeshes(const RestVoiceArt& voice);

/// A note glyph under `parent` at `position` (the centre of its slot on the middle staff
/// line), every piece hidden, with its flash animation when `withFlash`.
NoteObject& BuildNoteGlyph(platform::SceneObject& parent, const NoteVoiceArt& voice,
                           const NoteMeshes& meshes, glm::vec3 position, bool withFlash = true);

/// A rest glyph under `parent` at `position`, every piece hidden.
RestObject& BuildRestGlyph(platform::SceneObject& parent, const RestMeshes& meshes,
                           glm::vec3 position);

} // namespace tamboro::art
