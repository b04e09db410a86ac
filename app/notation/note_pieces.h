#pragma once

#include "app/model/note_length.h"

#include <array>
#include <cstddef>

namespace tamboro {

/// The beam pieces of a note glyph, in the glyph's field order.
enum class BeamPiece : std::size_t {
    eighthLeading,
    eighthHalfTrailing,
    sixteenthLeading,
    sixteenthSecondLeading,
    sixteenthHalfLeading,
    sixteenthHalfTrailing,
    threeSixteenthLeading,
};
inline constexpr std::size_t BEAM_PIECE_COUNT = 7;

/// Where a beam piece lies: its level (1 the primary, eighth beam; 2 the secondary,
/// sixteenth beam) and its ends in slot widths from the note's own stem, to the right.
/// A beam whose end lies on a whole slot reaches that slot's stem; a stub reaches none.
struct BeamSpan {
    int level;
    float from;
    float to;
};

/// The span of each beam piece: eighthLeading primary to 2 slots, eighthHalfTrailing and
/// sixteenthSecondLeading primary to 1, sixteenthLeading secondary to 1, the two sixteenth
/// half beams secondary stubs of half a slot to the right and to the left,
/// threeSixteenthLeading primary to 3.
constexpr BeamSpan SpanOf(BeamPiece piece) {
    constexpr float STUB = 0.5f;
    switch (piece) {
    case BeamPiece::eighthLeading:
        return {1, 0.0f, 2.0f};
    case BeamPiece::eighthHalfTrailing:
    case BeamPiece::sixteenthSecondLeading:
        return {1, 0.0f, 1.0f};
    case BeamPiece::sixteenthLeading:
        return {2, 0.0f, 1.0f};
    case BeamPiece::sixteenthHalfLeading:
        return {2, 0.0f, STUB};
    case BeamPiece::sixteenthHalfTrailing:
        return {2, -STUB, 0.0f};
    case BeamPiece::threeSixteenthLeading:
        return {1, 0.0f, 3.0f};
    }
    return {0, 0.0f, 0.0f};
}

/// The pieces that a note glyph shows for one code. Beams are named by their normal piece;
/// `beamsExtended` says that their extended twins are shown in their place.
struct NotePieces {
    bool head = false;
    bool cross = false; // both cross strokes
    bool stem = false;
    bool stemExtended = false;
    bool dot = false;
    std::array<bool, BEAM_PIECE_COUNT> beams{};
    bool beamsExtended = false;
    bool eighthTail = false;
    bool sixteenthTail = false;

    bool Beam(BeamPiece piece) const { return beams[static_cast<std::size_t>(piece)]; }
};

/// The pieces of `length`: a head (the cross strokes for the hi-hat) and stem for every
/// code but zero, the extended stem for extended codes above quarter, the dot of the
/// dotted codes, the beam pieces of the code (their extended twins when `isExtended`), and
/// the flags of the single codes when not extended.
NotePieces NotePiecesFor(NoteLength length, bool isExtended, bool isHihat);

/// The marks of one stroke beside its head: an accent, a ghost note's parentheses, and the
/// hi-hat's open "o" or closed "+" (the closed one only right after an open stroke).
struct NoteMarks {
    bool accent = false;
    bool ghost = false;
    bool open = false;
    bool closed = false;

    bool operator==(const NoteMarks&) const = default;
};

/// The pieces that a rest glyph shows for one code.
struct RestPieces {
    bool quarterRest = false;
    bool eighthRest = false;
    bool sixteenthRest = false; // the extra flag that turns the eighth rest into a sixteenth
    bool dot = false;
};

/// quarter → quarter rest; eighth → eighth rest; sixteenth → sixteenth rest;
/// threeSixteenth → dotted sixteenth rest; threeQuarter → dotted eighth rest; any other
/// code shows nothing.
RestPieces RestPiecesFor(NoteLength length);

/// True for the dotted codes: threeSixteenth, threeSixteenthLeading,
/// threeSixteenthTrailing, threeSixteenthHalfTrailing and threeSixteenthSingle.
bool IsDottedNote(NoteLength length);

} // namespace tamboro
