#include "app/scenes/glyph_templates.h"

#include "app/notation/eighth_tail.h"
#include "app/notation/glyph_tint.h"
#include "app/notation/note_object.h"
#include "app/notation/note_pieces.h"
#include "app/notation/rest_object.h"
#include "app/notation/sixteenth_tail.h"
#include "app/scenes/glyph_shapes.h"
#include "app/scenes/notation_layout.h"
#include "app/scenes/notation_palette.h"
#include "platform/ui.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tamboro::art {
namespace {

using namespace layout;
using platform::Mesh2D;
using platform::Ref;
using platform::SceneObject;

// How long the flash holds its colour, and when it is back to rest (seconds).
constexpr float FLASH_HOLD = 0.08f;
constexpr float FLASH_END = 0.3f;

SharedMesh Share(Mesh2D mesh) {
    return std::make_shared<const Mesh2D>(std::move(mesh));
}

float StemX(const NoteVoiceArt& voice) {
    if (voice.crossHead && voice.stemUp) {
        return CROSS_HALF.x + STEM_THICKNESS / 4;
    }
    return voice.stemUp ? HEAD_HALF_WIDTH - STEM_THICKNESS / 2
                        : -HEAD_HALF_WIDTH + STEM_THICKNESS / 2;
}

// +1 when the stem points up: beams then lie below the stem's end.
float Direction(const NoteVoiceArt& voice) {
    return voice.stemUp ? 1.0f : -1.0f;
}

Mesh2D Stem(const NoteVoiceArt& voice, float end) {
    const float x = StemX(voice);
    // A cross head's stem stands on the tip of a stroke (up on the forward one's, down on the
    // back one's); a diamond's or a ring's starts inside the head, which covers it.
    float fromHead = STEM_FROM_HEAD;
    if (voice.crossHead) {
        const bool inside = voice.stemUp ? voice.crossShape == CrossShape::diamond
                                         : voice.crossShape == CrossShape::circledCross;
        fromHead = inside ? 0.0f : CROSS_HALF.y;
    }
    const float start = voice.headY + Direction(voice) * fromHead;
    return RectMesh({x - STEM_THICKNESS / 2, std::min(start, end)},
                    {x + STEM_THICKNESS / 2, std::max(start, end)});
}

// The beam piece `piece` of a stem ending at `end`: the primary beam lies on the stem's end,
// the secondary one further in, each reaching as far as its span says.
Mesh2D BeamMesh(const NoteVoiceArt& voice, float end, BeamPiece piece, float slotWidth) {
    const BeamSpan span = SpanOf(piece);
    const float x = StemX(voice);
    const float inward = -Direction(voice);
    const float outer = end + inward * (span.level == 1 ? 0.0f : BEAM_SPACING);
    const float inner = outer + inward * BEAM_THICKNESS;
    const float left = x + span.from * slotWidth - STEM_THICKNESS / 2;
    const float right = x + span.to * slotWidth + STEM_THICKNESS / 2;
    return RectMesh({left, std::min(outer, inner)}, {right, std::max(outer, inner)});
}

struct BeamSet {
    SharedMesh eighthLeading, eighthHalfTrailing, sixteenthLeading, sixteenthSecondLeading,
        sixteenthHalfLeading, sixteenthHalfTrailing, threeSixteenthLeading;
};

BeamSet Beams(const NoteVoiceArt& voice, float end, float slotWidth) {
    const auto beam = [&voice, end, slotWidth](BeamPiece piece) {
        return Share(BeamMesh(voice, end, piece, slotWidth));
    };
    return {beam(BeamPiece::eighthLeading),        beam(BeamPiece::eighthHalfTrailing),
            beam(BeamPiece::sixteenthLeading),     beam(BeamPiece::sixteenthSecondLeading),
            beam(BeamPiece::sixteenthHalfLeading), beam(BeamPiece::sixteenthHalfTrailing),
            beam(BeamPiece::threeSixteenthLeading)};
}

// A piece: a hidden child drawing `mesh` in ink.
Ref<SceneObject> Piece(SceneObject& glyph, const std::string& name, const SharedMesh& mesh) {
    SceneObject& piece = glyph.CreateChild(name);
    auto& renderer = piece.AddComponent<platform::MeshRenderer>();
    renderer.SetSharedMesh(mesh);
    renderer.SetColour(NOTATION_COLOURS.ink);
    piece.SetActive(false);
    return piece.Self();
}

// A stem: a piece whose thickness is snapped to whole pixels, so every stem is as crisp.
Ref<SceneObject> StemPiece(SceneObject& glyph, const std::string& name, const SharedMesh& mesh) {
    Ref<SceneObject> piece = Piece(glyph, name, mesh);
    piece.Get()->GetComponent<platform::MeshRenderer>()->SetPixelSnap(true);
    return piece;
}

// A flag: hidden, its mesh filled by its tail component when first shown. The outline
// hangs from the stem's end, to the right of the stem, mirrored for a stem that points down.
template <typename Tail>
Ref<SceneObject> Flag(SceneObject& glyph, const std::string& name, const NoteVoiceArt& voice,
                      float drop, float pathHeight) {
    SceneObject& piece = glyph.CreateChild(name);
    auto& renderer = piece.AddComponent<platform::MeshRenderer>();
    renderer.SetColour(NOTATION_COLOURS.ink);
    piece.AddComponent<Tail>();
    const float direction = Direction(voice);
    // The outline's top (y = pathHeight) lands `drop` inside the stem's end.
    const float originY = voice.stemEnd - direction * (drop + pathHeight * FLAG_SCALE);
    piece.SetLocalPosition({StemX(voice) + STEM_THICKNESS / 2 - 0.02f, originY, 0.0f});
    piece.SetLocalScale({FLAG_SCALE, direction * FLAG_SCALE, 1.0f});
    piece.SetActive(false);
    return piece.Self();
}

void AddFlash(SceneObject& glyph, NoteObject& note) {
    glyph.AddComponent<GlyphTint>().SetTweenColour(NOTATION_COLOURS.ink);
    auto& animator = glyph.AddComponent<platform::Animator>();
    const glm::vec4 ink = NOTATION_COLOURS.ink;
    const glm::vec4 flash = NOTATION_COLOURS.flash;
    animator.AddClip({std::string(NoteObject::FLASH_TRIGGER),
                      FLASH_END,
                      false,
                      {{platform::AnimatedProperty::Colour,
                        glyph.Self(),
                        {{0.0f, flash}, {FLASH_HOLD, flash}, {FLASH_END, ink}}}}});
    note.animator = animator.SelfRef<platform::Animator>();
}

// The eighth rest: the flag (a blob and its hook) on the right end of a slanted stem.
Mesh2D EighthRestBody() {
    Mesh2D mesh = EllipseMesh({-0.25f, 0.5f}, {0.23f, 0.21f});
    Append(mesh, PolylineMesh(QuadraticStroke({-0.2f, 0.33f}, {0.12f, 0.22f}, {0.42f, 0.62f}, 0.11f,
                                              0.13f)));
    Append(mesh, StrokeMesh({0.42f, 0.62f}, {-0.05f, -1.0f}, 0.13f));
    return mesh;
}

// The second flag of a sixteenth rest: one space above the eighth rest's, on its stem carried
// on upward. Growing upward keeps the rest clear of the other voice below the hi-hat's and
// inside the staff below the lower voice's.
Mesh2D SixteenthRestFlag() {
    Mesh2D mesh = EllipseMesh({0.04f, 1.5f}, {0.23f, 0.21f});
    Append(mesh, PolylineMesh(QuadraticStroke({0.09f, 1.33f}, {0.41f, 1.22f}, {0.71f, 1.62f}, 0.11f,
                                              0.13f)));
    Append(mesh, StrokeMesh({0.71f, 1.62f}, {0.42f, 0.62f}, 0.13f));
    return mesh;
}

// The quarter rest: a thin stroke down to the right that swells into the heavy stroke back
// down to the left, a thin stroke down to the right again, and the hook that curls back
// under it.
Mesh2D QuarterRestBody() {
    Mesh2D mesh = PolylineMesh({{{-0.30f, 1.46f}, 0.08f},
                                {{0.22f, 0.86f}, 0.24f},
                                {{0.28f, 0.76f}, 0.46f},
                                {{-0.16f, 0.14f}, 0.46f},
                                {{-0.08f, 0.02f}, 0.14f},
                                {{0.30f, -0.56f}, 0.11f}});
    Append(mesh, PolylineMesh(QuadraticStroke({0.30f, -0.56f}, {-0.62f, -0.84f}, {0.04f, -1.46f},
                                              0.11f, 0.24f, 12)));
    return mesh;
}

// A ring of `radius` drawn with a stroke of `width`.
Mesh2D RingMesh(glm::vec2 centre, float radius, float width, int segments = 32) {
    Mesh2D mesh;
    for (int i = 0; i < segments; ++i) {
        const auto at = [&](int step) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(step) /
                                static_cast<float>(segments);
            return centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
        };
        Append(mesh, StrokeMesh(at(i), at(i + 1), width));
    }
    return mesh;
}

Mesh2D DiamondMesh(glm::vec2 centre) {
    return {.vertices = {centre + glm::vec2(0.0f, -DIAMOND_HALF.y),
                         centre + glm::vec2(DIAMOND_HALF.x, 0.0f),
                         centre + glm::vec2(0.0f, DIAMOND_HALF.y),
                         centre + glm::vec2(-DIAMOND_HALF.x, 0.0f)},
            .indices = {0, 1, 2, 0, 2, 3}};
}

Mesh2D CrossStroke(glm::vec2 head, glm::vec2 from, glm::vec2 to) {
    return StrokeMesh(head + from, head + to, CROSS_STROKE);
}

// The forward piece of a cross head: the forward stroke, with the ledger line, the ring or
// in place of both strokes the diamond of its shape; the back piece is the other stroke.
Mesh2D CrossForward(const NoteVoiceArt& voice, glm::vec2 head) {
    switch (voice.crossShape) {
    case CrossShape::diamond:
        return DiamondMesh(head);
    case CrossShape::ledgerCross: {
        Mesh2D mesh = CrossStroke(head, -CROSS_HALF, CROSS_HALF);
        Append(mesh, RectMesh({head.x - LEDGER_HALF_WIDTH, head.y - STAFF_LINE_THICKNESS / 2},
                              {head.x + LEDGER_HALF_WIDTH, head.y + STAFF_LINE_THICKNESS / 2}));
        return mesh;
    }
    case CrossShape::circledCross: {
        Mesh2D mesh = CrossStroke(head, -CROSS_HALF * 0.8f, CROSS_HALF * 0.8f);
        Append(mesh, RingMesh(head, RING_RADIUS, RING_STROKE));
        return mesh;
    }
    case CrossShape::cross:
        break;
    }
    return CrossStroke(head, -CROSS_HALF, CROSS_HALF);
}

Mesh2D CrossBack(const NoteVoiceArt& voice, glm::vec2 head) {
    const glm::vec2 back(-CROSS_HALF.x, CROSS_HALF.y);
    switch (voice.crossShape) {
    case CrossShape::diamond:
        return {};
    case CrossShape::circledCross:
        return CrossStroke(head, back * 0.8f, -back * 0.8f);
    default:
        return CrossStroke(head, back, -back);
    }
}

// The accent: a ">" centred on `centre`.
Mesh2D AccentMesh(glm::vec2 centre) {
    const glm::vec2 tip = centre + glm::vec2(ACCENT_HALF.x, 0.0f);
    Mesh2D mesh = StrokeMesh(centre - ACCENT_HALF, tip, ACCENT_STROKE);
    Append(mesh, StrokeMesh(centre + glm::vec2(-ACCENT_HALF.x, ACCENT_HALF.y), tip, ACCENT_STROKE));
    return mesh;
}

Mesh2D ClosedMesh(glm::vec2 centre) {
    Mesh2D mesh = RectMesh(centre - glm::vec2(CLOSED_HALF, CLOSED_STROKE / 2),
                           centre + glm::vec2(CLOSED_HALF, CLOSED_STROKE / 2));
    Append(mesh, RectMesh(centre - glm::vec2(CLOSED_STROKE / 2, CLOSED_HALF),
                          centre + glm::vec2(CLOSED_STROKE / 2, CLOSED_HALF)));
    return mesh;
}

// The two parentheses of a ghost note around the head at `head`: thin arcs, thicker at
// their middle.
Mesh2D ParenthesesMesh(glm::vec2 head) {
    Mesh2D mesh;
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec2 top = head + glm::vec2(side * PAREN_X, PAREN_HALF_HEIGHT);
        const glm::vec2 bottom = head + glm::vec2(side * PAREN_X, -PAREN_HALF_HEIGHT);
        const glm::vec2 bulge = head + glm::vec2(side * (PAREN_X + 2.0f * PAREN_BULGE), 0.0f);
        std::vector<StrokePoint> points =
            QuadraticStroke(top, bulge, bottom, PAREN_STROKE * 0.6f, PAREN_STROKE * 0.6f, 10);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
            points[i].width = PAREN_STROKE * (0.6f + 0.8f * (1.0f - std::abs(2.0f * t - 1.0f)));
        }
        Append(mesh, PolylineMesh(points));
    }
    return mesh;
}

// Where the first mark by a stem ending at `end` stands: a gap past the stem's end.
float MarkY(const NoteVoiceArt& voice, float end) {
    return end + Direction(voice) * (MARK_GAP + ACCENT_HALF.y);
}

Mesh2D Translated(Mesh2D mesh, glm::vec2 by) {
    for (glm::vec2& vertex : mesh.vertices) {
        vertex += by;
    }
    return mesh;
}

} // namespace

NoteMeshes MakeNoteMeshes(const NoteVoiceArt& voice, float slotWidth) {
    const glm::vec2 head(0.0f, voice.headY);
    const float dotY = voice.headY;
    const BeamSet normal = Beams(voice, voice.stemEnd, slotWidth);
    const BeamSet extended = Beams(voice, voice.extendedStemEnd, slotWidth);
    const float markY = MarkY(voice, voice.stemEnd);
    return {
        .head = Share(EllipseMesh(head, HEAD_RADII, HEAD_TILT_DEGREES)),
        .dot = Share(EllipseMesh({DOT_OFFSET_X, dotY}, glm::vec2(DOT_RADIUS), 0.0f, 16)),
        .crossForward = Share(CrossForward(voice, head)),
        .crossBack = Share(CrossBack(voice, head)),
        .stem = Share(Stem(voice, voice.stemEnd)),
        .stemExtended = Share(Stem(voice, voice.extendedStemEnd)),
        .eighthLeading = normal.eighthLeading,
        .eighthHalfTrailing = normal.eighthHalfTrailing,
        .sixteenthLeading = normal.sixteenthLeading,
        .sixteenthSecondLeading = normal.sixteenthSecondLeading,
        .sixteenthHalfLeading = normal.sixteenthHalfLeading,
        .sixteenthHalfTrailing = normal.sixteenthHalfTrailing,
        .threeSixteenthLeading = normal.threeSixteenthLeading,
        .eighthLeadingExtended = extended.eighthLeading,
        .eighthHalfTrailingExtended = extended.eighthHalfTrailing,
        .sixteenthLeadingExtended = extended.sixteenthLeading,
        .sixteenthSecondLeadingExtended = extended.sixteenthSecondLeading,
        .sixteenthHalfLeadingExtended = extended.sixteenthHalfLeading,
        .sixteenthHalfTrailingExtended = extended.sixteenthHalfTrailing,
        .threeSixteenthLeadingExtended = extended.threeSixteenthLeading,
        .accent = Share(AccentMesh({0.0f, MarkY(voice, voice.stemEnd)})),
        .accentExtended = Share(AccentMesh({0.0f, MarkY(voice, voice.extendedStemEnd)})),
        .ghostParentheses = Share(ParenthesesMesh(head)),
        .open = Share(RingMesh({0.0f, markY}, OPEN_RADIUS, OPEN_STROKE, 20)),
        .openAboveAccent =
            Share(RingMesh({0.0f, markY + MARK_ABOVE_ACCENT}, OPEN_RADIUS, OPEN_STROKE, 20)),
        .closed = Share(ClosedMesh({0.0f, markY})),
        .closedAboveAccent = Share(ClosedMesh({0.0f, markY + MARK_ABOVE_ACCENT})),
    };
}

RestMeshes MakeRestMeshes(const RestVoiceArt& voice) {
    const glm::vec2 centre(0.0f, voice.centreY);
    return {.sixteenthRest = Share(Translated(SixteenthRestFlag(), centre)),
            .eighthRest = Share(Translated(EighthRestBody(), centre)),
            .quarterRest = Share(Translated(QuarterRestBody(), centre)),
            .dot = Share(
                EllipseMesh(centre + glm::vec2(0.95f, 0.5f), glm::vec2(DOT_RADIUS), 0.0f, 16))};
}

NoteObject& BuildNoteGlyph(SceneObject& parent, const NoteVoiceArt& voice, const NoteMeshes& meshes,
                           glm::vec3 position, bool withFlash) {
    SceneObject& glyph = parent.CreateChild("Note");
    glyph.SetLocalPosition(position);
    auto& note = glyph.AddComponent<NoteObject>();
    note.noteHead = Piece(glyph, "noteHead", meshes.head);
    note.noteDot = Piece(glyph, "noteDot", meshes.dot);
    note.crossForward = Piece(glyph, "crossForward", meshes.crossForward);
    note.crossBack = Piece(glyph, "crossBack", meshes.crossBack);
    note.noteStem = StemPiece(glyph, "noteStem", meshes.stem);
    note.noteStemExtended = StemPiece(glyph, "noteStemExtended", meshes.stemExtended);
    note.noteEighthLeading = Piece(glyph, "noteEighthLeading", meshes.eighthLeading);
    note.noteEighthHalfTrailing = Piece(glyph, "noteEighthHalfTrailing", meshes.eighthHalfTrailing);
    note.noteSixteenthLeading = Piece(glyph, "noteSixteenthLeading", meshes.sixteenthLeading);
    note.noteSixteenthSecondLeading =
        Piece(glyph, "noteSixteenthSecondLeading", meshes.sixteenthSecondLeading);
    note.noteSixteenthHalfLeading =
        Piece(glyph, "noteSixteenthHalfLeading", meshes.sixteenthHalfLeading);
    note.noteSixteenthHalfTrailing =
        Piece(glyph, "noteSixteenthHalfTrailing", meshes.sixteenthHalfTrailing);
    note.noteThreeSixteenthLeading =
        Piece(glyph, "noteThreeSixteenthLeading", meshes.threeSixteenthLeading);
    note.noteEighthLeadingExtended =
        Piece(glyph, "noteEighthLeadingExtended", meshes.eighthLeadingExtended);
    note.noteEighthHalfTrailingExtended =
        Piece(glyph, "noteEighthHalfTrailingExtended", meshes.eighthHalfTrailingExtended);
    note.noteSixteenthLeadingExtended =
        Piece(glyph, "noteSixteenthLeadingExtended", meshes.sixteenthLeadingExtended);
    note.noteSixteenthSecondLeadingExtended =
        Piece(glyph, "noteSixteenthSecondLeadingExtended", meshes.sixteenthSecondLeadingExtended);
    note.noteSixteenthHalfLeadingExtended =
        Piece(glyph, "noteSixteenthHalfLeadingExtended", meshes.sixteenthHalfLeadingExtended);
    note.noteSixteenthHalfTrailingExtended =
        Piece(glyph, "noteSixteenthHalfTrailingExtended", meshes.sixteenthHalfTrailingExtended);
    note.noteThreeSixteenthLeadingExtended =
        Piece(glyph, "noteThreeSixteenthLeadingExtended", meshes.threeSixteenthLeadingExtended);
    note.noteEighthTail =
        Flag<EighthTail>(glyph, "noteEighthTail", voice, 0.0f, EIGHTH_FLAG_HEIGHT);
    note.accent = Piece(glyph, "accent", meshes.accent);
    note.accentExtended = Piece(glyph, "accentExtended", meshes.accentExtended);
    note.ghostParentheses = Piece(glyph, "ghostParentheses", meshes.ghostParentheses);
    note.openMark = Piece(glyph, "openMark", meshes.open);
    note.openMarkAboveAccent = Piece(glyph, "openMarkAboveAccent", meshes.openAboveAccent);
    note.closedMark = Piece(glyph, "closedMark", meshes.closed);
    note.closedMarkAboveAccent = Piece(glyph, "closedMarkAboveAccent", meshes.closedAboveAccent);
    note.noteSixteenthTail = Flag<SixteenthTail>(glyph, "noteSixteenthTail", voice,
                                                 SIXTEENTH_FLAG_DROP, SIXTEENTH_FLAG_HEIGHT);
    if (withFlash) {
        AddFlash(glyph, note);
    }
    return note;
}

RestObject& BuildRestGlyph(SceneObject& parent, const RestMeshes& meshes, glm::vec3 position) {
    SceneObject& glyph = parent.CreateChild("Rest");
    glyph.SetLocalPosition(position);
    auto& rest = glyph.AddComponent<RestObject>();
    rest.sixteenthRest = Piece(glyph, "sixteenthRest", meshes.sixteenthRest);
    rest.eighthRest = Piece(glyph, "eighthRest", meshes.eighthRest);
    rest.quarterRest = Piece(glyph, "quarterRest", meshes.quarterRest);
    rest.noteDot = Piece(glyph, "noteDot", meshes.dot);
    return rest;
}

} // namespace tamboro::art
