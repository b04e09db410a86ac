/*
 * Checks the drum notation glyphs by measuring their meshes, positions and active flags, and then
 * by counting coloured pixels in rendered faces. The template tests register the templates in a
 * fresh engine, instantiate a panel or play-along face, drive it with a beat or a note length, and
 * compare bounds within and between its rows. Beats are written as onset strings and turned into
 * quarter data, so triplet and straight grids go through the same path. The snapshot tests build a
 * stage over the shipped catalogue; those that draw notes first select a variation in the shared
 * SettingsManager, because the faces take their beats from it.
 */
#include "app/model/catalogue_loader.h"
#include "app/model/onset_codes.h"
#include "app/model/variation_data.h"
#include "app/notation/note_controller.h"
#include "app/notation/note_group.h"
#include "app/notation/play_face_controller.h"
#include "app/notation/rest_group.h"
#include "app/notation/spinner_face_spin_it.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/notation_layout.h"
#include "app/scenes/notation_palette.h"
#include "app/scenes/notation_snapshot_scene.h"
#include "app/scenes/notation_templates.h"
#include "platform/prefs.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace tamboro {
namespace {

using platform::Ref;
using platform::SceneObject;

constexpr double kFrame = 1.0 / 60.0;
// Slack for coordinates that reach the same place through different float sums; tiny beside real
// dimensions such as the 0.22 cross stroke.
constexpr float kEpsilon = 1e-4f;

// Lists the 22 pieces of a note for the completeness check. A piece added to NoteObject must be
// added here as well, or nothing tests that it exists and starts hidden. A null reference is
// passed on as it is, for the caller to report.
std::vector<Ref<SceneObject>> NotePieces(const NoteObject& note) {
    return {note.noteHead,
            note.noteDot,
            note.crossForward,
            note.crossBack,
            note.noteStem,
            note.noteStemExtended,
            note.noteEighthLeading,
            note.noteEighthHalfTrailing,
            note.noteSixteenthLeading,
            note.noteSixteenthSecondLeading,
            note.noteSixteenthHalfLeading,
            note.noteSixteenthHalfTrailing,
            note.noteThreeSixteenthLeading,
            note.noteEighthLeadingExtended,
            note.noteEighthHalfTrailingExtended,
            note.noteSixteenthLeadingExtended,
            note.noteSixteenthSecondLeadingExtended,
            note.noteSixteenthHalfLeadingExtended,
            note.noteSixteenthHalfTrailingExtended,
            note.noteThreeSixteenthLeadingExtended,
            note.noteEighthTail,
            note.noteSixteenthTail};
}

// The bounds are those of the mesh itself, without the piece's position or scale. Tests of pieces
// that are moved or mirrored, such as the flags, have to apply both themselves. The piece must be
// set and carry a MeshRenderer.
const platform::LocalBounds& BoundsOf(const Ref<SceneObject>& piece) {
    return piece->GetComponent<platform::MeshRenderer>()->Bounds();
}

class NotationTemplatesTest : public ::testing::Test {
protected:
    NotationTemplatesTest() { RegisterNotationTemplates(engine); }

    // Each call makes a new panel under its own anchor, so changes to one face do not show on
    // another. The engine owns it, and the reference is good as long as the fixture's engine
    // lives.
    SpinnerFaceSpinIt& Panel(SpinnerType kind) {
        const auto panel = engine.Templates().Find<SpinnerFaceSpinIt>(PanelTemplateName(kind));
        EXPECT_TRUE(panel.has_value());
        return engine.Instantiate(*panel, engine.CreateObject("Anchor"));
    }
    PlayFaceController& PlayFace(SpinnerType kind) {
        const auto face = engine.Templates().Find<PlayFaceController>(PlayFaceTemplateName(kind));
        EXPECT_TRUE(face.has_value());
        return engine.Instantiate(*face, engine.CreateObject("Anchor"));
    }

    platform::Engine engine;
};

// Works for panels and play faces alike because both name their rows the same. A failed ASSERT
// leaves only this function, so the caller carries on with its next face; the label tells which
// kind failed.
template <typename Face>
void ExpectCompleteFace(const Face& face, SpinnerType kind) {
    const std::string label(SpinnerTypeName(kind));
    EXPECT_EQ(face.spinnerType, kind) << label;
    EXPECT_FLOAT_EQ(face.Object().LocalScale().y, art::layout::FACE_HEIGHT)
        << "the drum takes the panel height from the root's scale";
    // Three rows of four notes with 22 pieces each: 264 objects per face that must exist and be
    // inactive until a beat is drawn.
    for (const Ref<NoteGroup>& row : {face.hihats, face.snares, face.kicks}) {
        ASSERT_TRUE(row) << label;
        ASSERT_EQ(row->notes.size(), 4u) << label;
        for (const Ref<NoteObject>& note : row->notes) {
            ASSERT_TRUE(note);
            for (const Ref<SceneObject>& piece : NotePieces(*note)) {
                ASSERT_TRUE(piece) << label << " " << row->Object().Name();
                EXPECT_FALSE(piece->ActiveSelf()) << "pieces start hidden: " << piece->Name();
            }
            ASSERT_TRUE(note->animator);
            EXPECT_TRUE(note->animator->HasClip("Flash"));
        }
    }
    // The face keeps one row of rests for the hi-hat voice and another beside it, each with four
    // rests of four pieces.
    for (const Ref<RestGroup>& row : {face.rests, face.hihatRests}) {
        ASSERT_TRUE(row) << label;
        ASSERT_EQ(row->rests.size(), 4u);
        for (const Ref<RestObject>& rest : row->rests) {
            for (const Ref<SceneObject>& piece :
                 {rest->sixteenthRest, rest->eighthRest, rest->quarterRest, rest->noteDot}) {
                ASSERT_TRUE(piece);
                EXPECT_FALSE(piece->ActiveSelf());
            }
        }
    }
}

TEST_F(NotationTemplatesTest, EveryKindHasACompletePanelAndPlayFace) {
    for (const SpinnerType kind : ALL_SPINNER_TYPES) {
        SpinnerFaceSpinIt& panel = Panel(kind);
        ExpectCompleteFace(panel, kind);
        EXPECT_TRUE(panel.numberText);
        EXPECT_TRUE(panel.background);
        EXPECT_EQ(panel.background->Kind(), platform::MeshRendererKind::Plate);
        ExpectCompleteFace(PlayFace(kind), kind);
    }
}

TEST_F(NotationTemplatesTest, TemplatesAreRegisteredUnderTheNamesVariationsUse) {
    for (const SpinnerType kind : ALL_SPINNER_TYPES) {
        EXPECT_TRUE(engine.Templates().Find<SpinnerFaceSpinIt>(PanelTemplateName(kind)));
        EXPECT_TRUE(engine.Templates().Find<PlayFaceController>(PlayFaceTemplateName(kind)));
        // The lookup goes by component type as well as name, so asking for a play face under a
        // panel's name has to find nothing.
        EXPECT_FALSE(engine.Templates().Find<PlayFaceController>(PanelTemplateName(kind)))
            << "a panel is not a play-along face";
    }
}

TEST_F(NotationTemplatesTest, StemsPointAwayFromTheStaffAndMeetTheirBeams) {
    const PlayFaceController& face = PlayFace(SpinnerType::singleVoice);
    struct Voice {
        const char* name;
        Ref<NoteGroup> row;
        bool up;
    };
    for (const Voice& voice :
         {Voice{"hi-hat", face.hihats, true}, Voice{"snare", face.snares, false},
          Voice{"kick", face.kicks, false}}) {
        const NoteObject& note = *voice.row->notes[0];
        // The slot width is measured from two neighbouring notes instead of being written down, so
        // the test holds if the layout's spacing changes.
        const float slot =
            voice.row->notes[1]->Object().LocalPosition().x - note.Object().LocalPosition().x;
        const platform::LocalBounds stem = BoundsOf(note.noteStem);
        // Hi-hat notes are drawn with crosses, so their head is measured on a cross stroke and the
        // drums' on the round head.
        const platform::LocalBounds head = BoundsOf(voice.up ? note.crossForward : note.noteHead);
        if (voice.up) {
            EXPECT_GT(stem.max.y, head.max.y + 2.0f) << voice.name;
        } else {
            EXPECT_LT(stem.min.y, head.min.y - 2.0f) << voice.name;
        }
        // With y growing upward, the free end of the stem is its top for the hi-hat and its bottom
        // for snare and kick.
        const float end = voice.up ? stem.max.y : stem.min.y;
        const platform::LocalBounds primary = BoundsOf(note.noteEighthLeading);
        EXPECT_NEAR(voice.up ? primary.max.y : primary.min.y, end, kEpsilon)
            << voice.name << ": the primary beam lies on the stem's end";
        EXPECT_NEAR(primary.min.x, stem.min.x, kEpsilon) << voice.name;
        // Beams run from the left edge of their own stem to the right edge of the target stem.
        // With a slot of 2 and a stem from 0.5 to 0.6, an eighth beam would end at 4.6.
        EXPECT_NEAR(primary.max.x, stem.max.x + 2.0f * slot, kEpsilon)
            << voice.name << ": an eighth beam reaches the stem two slots on";
        // A dotted eighth lasts three sixteenths, so its beam reaches one slot further than the
        // plain eighth's.
        EXPECT_NEAR(BoundsOf(note.noteThreeSixteenthLeading).max.x, stem.max.x + 3.0f * slot,
                    kEpsilon);
        const platform::LocalBounds secondary = BoundsOf(note.noteSixteenthLeading);
        EXPECT_NEAR(secondary.max.x, stem.max.x + slot, kEpsilon);
        // Inside means between the primary beam and the head: below it on an up stem, above it on
        // a down stem.
        if (voice.up) {
            EXPECT_LT(secondary.max.y, primary.min.y) << "the secondary beam lies inside";
        } else {
            EXPECT_GT(secondary.min.y, primary.max.y) << "the secondary beam lies inside";
        }
        // The half beams tell direction: the trailing one starts left of its own stem, the leading
        // one ends right of it.
        EXPECT_LT(BoundsOf(note.noteSixteenthHalfTrailing).min.x, stem.min.x)
            << "a trailing half beam points back";
        EXPECT_GT(BoundsOf(note.noteSixteenthHalfLeading).max.x, stem.max.x);
    }
}

TEST_F(NotationTemplatesTest, ExtendedSnarePiecesSitOnTheKicksBeamLine) {
    for (const SpinnerType kind : ALL_SPINNER_TYPES) {
        const PlayFaceController& face = PlayFace(kind);
        const NoteObject& snare = *face.snares->notes[0];
        const NoteObject& kick = *face.kicks->notes[0];
        const std::string label(SpinnerTypeName(kind));
        // The extended stem is the one used when the snare shares the kick's beam. Its lower end
        // must match the kick's stem, or the joined beam would miss one of the two.
        EXPECT_NEAR(BoundsOf(snare.noteStemExtended).min.y, BoundsOf(kick.noteStem).min.y, kEpsilon)
            << label;
        EXPECT_NEAR(BoundsOf(snare.noteStemExtended).min.x, BoundsOf(kick.noteStem).min.x, kEpsilon)
            << label << ": snare and kick stems share one line";
        const std::pair<Ref<SceneObject>, Ref<SceneObject>> beams[] = {
            {snare.noteEighthLeadingExtended, kick.noteEighthLeading},
            {snare.noteEighthHalfTrailingExtended, kick.noteEighthHalfTrailing},
            {snare.noteSixteenthLeadingExtended, kick.noteSixteenthLeading},
            {snare.noteSixteenthSecondLeadingExtended, kick.noteSixteenthSecondLeading},
            {snare.noteSixteenthHalfLeadingExtended, kick.noteSixteenthHalfLeading},
            {snare.noteSixteenthHalfTrailingExtended, kick.noteSixteenthHalfTrailing},
            {snare.noteThreeSixteenthLeadingExtended, kick.noteThreeSixteenthLeading}};
        // Min and max are compared exactly, with no slack: the snare's extended beams must have
        // the very numbers of the kick's, so that either can stand in for the other on the shared
        // line.
        for (const auto& [extended, kickBeam] : beams) {
            EXPECT_EQ(BoundsOf(extended).min, BoundsOf(kickBeam).min)
                << label << " " << extended->Name();
            EXPECT_EQ(BoundsOf(extended).max, BoundsOf(kickBeam).max)
                << label << " " << extended->Name();
        }
        // Without a kick the snare's stem is of a drum book's normal length, 3.5 spaces
        // from the centre of its head, on every face kind.
        const float head = (BoundsOf(snare.noteHead).min.y + BoundsOf(snare.noteHead).max.y) / 2;
        // A head centred at 0.5 would need a stem ending at -3.0. The extended stem is held to the
        // kick's line instead, so its length is not checked here.
        EXPECT_NEAR(head - BoundsOf(snare.noteStem).min.y, 3.5f, 0.01f) << label;
    }
}

// The three voices of a face: row, whether the stems point up, and whether it has cross heads.
struct VoiceRow {
    const char* name;
    Ref<NoteGroup> row;
    bool up;
};

std::vector<VoiceRow> VoiceRows(const PlayFaceController& face) {
    return {
        {"hi-hat", face.hihats, true}, {"snare", face.snares, false}, {"kick", face.kicks, false}};
}

TEST_F(NotationTemplatesTest, EveryBeamPieceSpansItsSlotsOnItsLevel) {
    // One row per beam piece, run against all three voices. The member pointer picks the piece
    // from whichever note is being measured, and primary says whether it belongs on the stem's end
    // or inside it.
    struct Span {
        const char* piece;
        Ref<SceneObject> NoteObject::*field;
        bool primary;
        float from, to; // slot widths from the note's stem
    };
    const Span spans[] = {
        {"eighthLeading", &NoteObject::noteEighthLeading, true, 0.0f, 2.0f},
        {"eighthHalfTrailing", &NoteObject::noteEighthHalfTrailing, true, 0.0f, 1.0f},
        {"sixteenthLeading", &NoteObject::noteSixteenthLeading, false, 0.0f, 1.0f},
        {"sixteenthSecondLeading", &NoteObject::noteSixteenthSecondLeading, true, 0.0f, 1.0f},
        {"sixteenthHalfLeading", &NoteObject::noteSixteenthHalfLeading, false, 0.0f, 0.5f},
        {"sixteenthHalfTrailing", &NoteObject::noteSixteenthHalfTrailing, false, -0.5f, 0.0f},
        {"threeSixteenthLeading", &NoteObject::noteThreeSixteenthLeading, true, 0.0f, 3.0f},
    };
    const PlayFaceController& face = PlayFace(SpinnerType::singleVoice);
    for (const VoiceRow& voice : VoiceRows(face)) {
        // The second note is used because it has a neighbour on both sides; the third gives the
        // slot width.
        const NoteObject& note = *voice.row->notes[1];
        const float slot =
            voice.row->notes[2]->Object().LocalPosition().x - note.Object().LocalPosition().x;
        const platform::LocalBounds stem = BoundsOf(note.noteStem);
        const float end = voice.up ? stem.max.y : stem.min.y;
        const platform::LocalBounds primary = BoundsOf(note.noteEighthLeading);
        for (const Span& span : spans) {
            const std::string label = std::string(voice.name) + " " + span.piece;
            const platform::LocalBounds beam = BoundsOf(note.*span.field);
            // The left edge counts from the stem's left side and the right edge from its right
            // side, so beams cover the stems they join. The trailing half sixteenth, from -0.5 to
            // 0, starts half a slot before the stem and ends flush with its right side.
            EXPECT_NEAR(beam.min.x, stem.min.x + span.from * slot, kEpsilon) << label;
            EXPECT_NEAR(beam.max.x, stem.max.x + span.to * slot, kEpsilon) << label;
            if (span.primary) {
                EXPECT_NEAR(voice.up ? beam.max.y : beam.min.y, end, kEpsilon)
                    << label << ": a primary beam lies on the stem's end";
            } else if (voice.up) {
                EXPECT_LT(beam.max.y, primary.min.y) << label << ": inside the primary beam";
            } else {
                EXPECT_GT(beam.min.y, primary.max.y) << label << ": inside the primary beam";
            }
        }
    }
}

TEST_F(NotationTemplatesTest, FlagsHangFromTheStemsEndToItsRightTowardTheHead) {
    PlayFaceController& face = PlayFace(SpinnerType::singleVoice);
    for (const VoiceRow& voice : VoiceRows(face)) {
        NoteObject& note = *voice.row->notes[3];
        // Flags have no outline until a note length that needs them is shown, so this call must
        // come before their bounds are read.
        note.UpdateNote(NoteLength::sixteenthSingle, false, voice.up);
        const platform::LocalBounds stem = BoundsOf(note.noteStem);
        const float end = voice.up ? stem.max.y : stem.min.y;
        // Set by the eighth flag and read by the sixteenth flag, so the eighth has to stay first
        // in the list below.
        float eighthFar = 0.0f;
        for (const auto& [flag, name] : {std::pair{note.noteEighthTail, "eighth flag"},
                                         std::pair{note.noteSixteenthTail, "sixteenth flag"}}) {
            const std::string label = std::string(voice.name) + " " + name;
            // The outline's bounds, carried into the glyph by the piece's place and scale.
            const platform::LocalBounds outline = BoundsOf(flag);
            const glm::vec3 at = flag->LocalPosition();
            const glm::vec3 scale = flag->LocalScale();
            // A flag on a down stem has a negative y scale, which swaps its top and bottom. An
            // outline from 0 to 3 at height 0 with scale -1 gives y0 = 0 and y1 = -3, which is why
            // near and far are chosen with min and max and not taken from the order.
            const float y0 = at.y + scale.y * outline.min.y;
            const float y1 = at.y + scale.y * outline.max.y;
            const float near = voice.up ? std::max(y0, y1) : std::min(y0, y1);
            const float far = voice.up ? std::min(y0, y1) : std::max(y0, y1);
            if (flag == note.noteEighthTail) {
                EXPECT_NEAR(near, end, 0.05f) << label << ": hangs from the stem's end";
                eighthFar = far;
            } else {
                // The second flag sits closer to the head than the first at both ends: its root is
                // inside the stem's end, and its tip goes beyond the eighth flag's tip.
                EXPECT_TRUE(voice.up ? near < end : near > end)
                    << label << ": starts below the eighth flag's root";
                EXPECT_TRUE(voice.up ? far < eighthFar : far > eighthFar)
                    << label << ": reaches further toward the head";
            }
            EXPECT_TRUE(voice.up ? far < end - 1.0f : far > end + 1.0f)
                << label << ": reaches toward the head";
            // The flag's left edge meets the stem's right side for both stem directions; flags are
            // mirrored vertically only, never to the left.
            EXPECT_NEAR(at.x + scale.x * outline.min.x, stem.max.x, 0.05f)
                << label << ": starts at the stem";
            EXPECT_GT(at.x + scale.x * outline.max.x, stem.max.x + 0.5f)
                << label << ": to the right of the stem";
        }
    }
}

TEST_F(NotationTemplatesTest, GlyphsHaveAnEngraversProportionsAtTheStaffSpace) {
    // All in staff spaces, measured on the meshes: heads fill their space from line to
    // line, crosses as wide with a firm stroke, round dots, a clear gap between beams.
    const PlayFaceController& face = PlayFace(SpinnerType::singleVoice);
    const NoteObject& snare = *face.snares->notes[0];
    const NoteObject& hihat = *face.hihats->notes[0];
    const platform::LocalBounds head = BoundsOf(snare.noteHead);
    EXPECT_NEAR(head.max.x - head.min.x, 1.30f, 0.02f) << "head width";
    EXPECT_NEAR(head.max.y - head.min.y, 1.09f, 0.02f) << "head height";
    const platform::LocalBounds cross = BoundsOf(hihat.crossForward);
    EXPECT_NEAR(cross.max.x - cross.min.x, 1.30f, 0.02f) << "cross width";
    const platform::Mesh2D& stroke =
        hihat.crossForward->GetComponent<platform::MeshRenderer>()->Mesh();
    // The stroke is a single slanted quad. Vertices 0 and 3 are the ends of one short side, so
    // their distance is the stroke's thickness whatever its slant, which the bounding box could
    // not tell.
    ASSERT_EQ(stroke.vertices.size(), 4u);
    EXPECT_NEAR(glm::distance(stroke.vertices[0], stroke.vertices[3]), 0.22f, 0.01f)
        << "cross stroke";
    const platform::LocalBounds dot = BoundsOf(snare.noteDot);
    EXPECT_NEAR(dot.max.x - dot.min.x, 0.45f, 0.02f) << "dot";
    EXPECT_GT(dot.min.x, head.max.x + 0.2f) << "the dot stands clear of the head";
    const platform::LocalBounds primary = BoundsOf(snare.noteEighthLeading);
    const platform::LocalBounds secondary = BoundsOf(snare.noteSixteenthLeading);
    // Down stems put the primary beam lowest, so the gap runs from its top edge to the secondary
    // beam's bottom edge.
    EXPECT_NEAR(secondary.min.y - primary.max.y, 0.31f, 0.01f) << "gap between the beams";

    // Rests of the hi-hat voice stand level with its crosses.
    const RestObject& rest = *face.hihatRests->rests[0];
    const float crossCentre = (cross.min.y + cross.max.y) / 2;
    for (const auto& [piece, name] :
         {std::pair{rest.quarterRest, "quarter rest"}, std::pair{rest.eighthRest, "eighth rest"}}) {
        // The rest must straddle the middle of the cross and have its own middle within half a
        // staff space of it; either test alone would let a tall rest hang too far to one side.
        const platform::LocalBounds bounds = BoundsOf(piece);
        EXPECT_LE(bounds.min.y, crossCentre) << name;
        EXPECT_GE(bounds.max.y, crossCentre) << name;
        EXPECT_LT(std::abs((bounds.min.y + bounds.max.y) / 2 - crossCentre), 0.5f) << name;
    }
}

TEST_F(NotationTemplatesTest, TheFlashTintsTheShownPiecesAndReturnsToInk) {
    PlayFaceController& face = PlayFace(SpinnerType::doubleVoice);
    NoteObject& note = *face.snares->notes[1];
    note.UpdateNote(NoteLength::eighthLeading, true, false);
    const auto* head = note.noteHead->GetComponent<platform::MeshRenderer>();
    note.FlashNote();
    // The tint is there as soon as FlashNote returns, with no tick in between.
    EXPECT_EQ(head->Colour(), art::NOTATION_COLOURS.flash);
    // Thirty frames are half a second, by which time the flash must have ended.
    for (int frame = 0; frame < 30; ++frame) {
        engine.Tick(kFrame);
    }
    EXPECT_EQ(head->Colour(), art::NOTATION_COLOURS.ink);
    // The note was drawn without showing its dot. Its colour is checked too, so that a piece shown
    // later does not appear in a leftover tint.
    EXPECT_EQ(note.noteDot->GetComponent<platform::MeshRenderer>()->Colour(),
              art::NOTATION_COLOURS.ink)
        << "hidden pieces keep the resting colour too";
}

TEST_F(NotationTemplatesTest, FlagsGetTheirOutlineWhenFirstShown) {
    PlayFaceController& face = PlayFace(SpinnerType::singleVoice);
    NoteObject& note = *face.kicks->notes[3];
    const auto* flag = note.noteSixteenthTail->GetComponent<platform::MeshRenderer>();
    // The outline is built on demand: the template's flag carries an empty mesh, and the first
    // UpdateNote that shows the flag fills it.
    EXPECT_TRUE(flag->Mesh().Empty());
    note.UpdateNote(NoteLength::sixteenthSingle, false, false);
    EXPECT_FALSE(flag->Mesh().Empty());
    EXPECT_LT(note.noteSixteenthTail->LocalScale().y, 0.0f)
        << "a down stem's flag is mirrored to curl upward";
}

// Renders faces through the snapshot stage over the shipped catalogue.
// A beat of the hi-hat, snare and kick from onset strings ("x-x" on the triplet grid).
QuarterData Beat(const char* hihat, const char* snare, const char* kick, BeatGrid grid) {
    // Only 'x' sets a slot; other characters just take up a place. "x-x" sets slots 0 and 2. The
    // text should be three characters long for a triplet grid and four for sixteenths, and no
    // longer than an OnsetSet holds.
    const auto onsets = [](const char* text) {
        OnsetSet set;
        for (std::size_t slot = 0; text[slot] != '\0'; ++slot) {
            set[slot] = text[slot] == 'x';
        }
        return set;
    };
    return QuarterFromOnsets(onsets(hihat), onsets(snare), onsets(kick), grid);
}

// All four notes are returned, even for a triplet beat that uses only three, so index i is always
// note i of the row.
std::vector<float> GlyphXs(const NoteGroup& row) {
    std::vector<float> xs;
    for (const Ref<NoteObject>& note : row.notes) {
        xs.push_back(note->Object().LocalPosition().x);
    }
    return xs;
}

// Where a shown beam piece of `note` starts and ends, in its row's units: the glyph's place plus
// the piece's stretched mesh.
std::pair<float, float> BeamSpanOf(const NoteObject& note, const Ref<SceneObject>& piece) {
    const platform::Mesh2D& mesh = piece->GetComponent<platform::MeshRenderer>()->Mesh();
    // The vertices are read directly and then scaled about the piece's origin. For a note at 2, a
    // piece at 0 with scale 0.5 and vertices from 0 to 4, the span is 2 to 4. The scale must be
    // positive, or the two ends would change places.
    const auto [low, high] =
        std::minmax_element(mesh.vertices.begin(), mesh.vertices.end(),
                            [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
    const float x = note.Object().LocalPosition().x + piece->LocalPosition().x;
    const float scale = piece->LocalScale().x;
    return {x + low->x * scale, x + high->x * scale};
}

// On both slot widths: a triplet beat's notes stand at thirds of the quarter, its beams reach
// from stem to stem, and a straight beat drawn after it stands where it was authored.
TEST_F(NotationTemplatesTest, TripletNotesStandAtThirdsOfTheQuarterUnderBeamsThatJoinThem) {
    SpinnerFaceSpinIt& panel = Panel(SpinnerType::doubleVoice);
    PlayFaceController& play = PlayFace(SpinnerType::doubleVoice);
    // Panel and play face get the same beat each time, so the loop below can measure either row
    // after one call.
    const auto draw = [&](const QuarterData& beat) {
        panel.UpdatePreviewPanel(beat);
        play.UpdateBeat(beat);
    };
    for (const auto& [name, row] :
         {std::pair{"panel", panel.hihats.Get()}, std::pair{"play face", play.hihats.Get()}}) {
        // The straight beat comes first, to record the authored positions and slot width that the
        // triplet is measured against and must return to.
        draw(Beat("xxxx", "----", "x---", BeatGrid::sixteenths));
        const std::vector<float> straight = GlyphXs(*row);
        const float slot = straight[1] - straight[0];
        draw(Beat("xxx", "---", "x--", BeatGrid::triplets));
        const std::vector<float> triplet = GlyphXs(*row);
        for (std::size_t i = 0; i < 3; ++i) {
            // A quarter is four slots wide, so a third of it is 4/3 of a slot. With the first note
            // at 0 and a slot of 3, the triplet stands at 0, 4 and 8 where straight notes stand at
            // 0, 3 and 6.
            EXPECT_NEAR(triplet[i], straight[0] + static_cast<float>(i) * slot * 4.0f / 3.0f, 1e-4f)
                << name << " note " << i;
        }
        // Three notes are joined by two beams, so the last note starts none. The eighth beam,
        // authored two slots long, has to shrink to reach a stem only 4/3 of a slot away.
        for (std::size_t i = 0; i < 2; ++i) {
            const NoteObject& note = *row->notes[i];
            ASSERT_TRUE(note.noteEighthLeading->ActiveSelf()) << name << " note " << i;
            const auto [from, to] = BeamSpanOf(note, note.noteEighthLeading);
            // The beam starts at this note's stem and ends at the next one's.
            const float stemStart = from - note.Object().LocalPosition().x;
            // The beam's start gives the stem's offset from its note. The same offset added to the
            // next note, plus one stem thickness, is the right edge of the next stem.
            EXPECT_NEAR(to,
                        row->notes[i + 1]->Object().LocalPosition().x + stemStart +
                            art::layout::STEM_THICKNESS,
                        0.1f)
                << name << " note " << i;
        }
        draw(Beat("xxxx", "----", "x---", BeatGrid::sixteenths));
        // Exact equality: positions must be restored from the authored ones, not calculated back,
        // or repeated changes between grids could make the notes drift.
        EXPECT_EQ(GlyphXs(*row), straight) << name << ": back where it was authored";
        // The piece's stretch is undone as well, since a straight beat uses the beams at their
        // authored length.
        EXPECT_FLOAT_EQ(row->notes[0]->noteSixteenthLeading->LocalScale().x, 1.0f) << name;
    }
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// The two looks are the expected marks of the hi-hat voice and of the snare and kick together.
struct TupletCase {
    std::string name;
    const char* hihat;
    const char* snare;
    const char* kick;
    BeatGrid grid;
    TupletLook upper;
    TupletLook lower; // on the mark of the lower voice's stems as drawn
};

// GoogleTest finds this function by its name and argument type and uses it to print a failing case
// as its three onset strings.
void PrintTo(const TupletCase& c, std::ostream* out) {
    *out << c.hihat << ' ' << c.snare << ' ' << c.kick;
}

class TupletMarksTest : public NotationTemplatesTest,
                        public ::testing::WithParamInterface<TupletCase> {};

// Brackets are asked for before the bare number, so the result is the widest look that is active,
// and none when all three are hidden.
TupletLook Shown(const TupletMark& mark) {
    return mark.bracket->ActiveSelf()        ? TupletLook::bracket
           : mark.shortBracket->ActiveSelf() ? TupletLook::shortBracket
           : mark.number->ActiveSelf()       ? TupletLook::number
                                             : TupletLook::none;
}

TEST_P(TupletMarksTest, AVoiceShowsTheThreeItsTripletNeeds) {
    const TupletCase& c = GetParam();
    PlayFaceController& face = PlayFace(SpinnerType::doubleVoice);
    const QuarterData beat = Beat(c.hihat, c.snare, c.kick, c.grid);
    face.UpdateBeat(beat);
    EXPECT_EQ(Shown(face.tuplets.upper), c.upper);
    // The lower voice has two marks, one for each beam line its stems can end on. Which one is in
    // use depends on the beat, so the test asks the same function the layout rule is kept in and
    // expects the other mark to stay hidden.
    const bool extended = SnaresExtendedFor(SpinnerType::doubleVoice, beat);
    EXPECT_EQ(Shown(extended ? face.tuplets.lowerExtended : face.tuplets.lower), c.lower);
    EXPECT_EQ(Shown(extended ? face.tuplets.lower : face.tuplets.lowerExtended), TupletLook::none)
        << "one mark for the lower voice, on its beam line";
}

// The expected looks follow the last third that sounds. All three thirds give the bare number, a
// last note on the third third the full bracket, one on the second the short bracket, and a note
// on the beat alone nothing. Snare and kick count as one voice: "x--" with "--x" reads as "x-x"
// and gets a full bracket.
INSTANTIATE_TEST_SUITE_P(
    NotationTemplatesTest, TupletMarksTest,
    ::testing::Values(TupletCase{"StraightBeat", "xxxx", "x---", "x-x-", BeatGrid::sixteenths,
                                 TupletLook::none, TupletLook::none},
                      TupletCase{"ThreeBeamedEighths", "xxx", "---", "x--", BeatGrid::triplets,
                                 TupletLook::number, TupletLook::none},
                      TupletCase{"QuarterAndEighth", "x-x", "xxx", "---", BeatGrid::triplets,
                                 TupletLook::bracket, TupletLook::number},
                      TupletCase{"EighthAndQuarter", "xx-", "x--", "--x", BeatGrid::triplets,
                                 TupletLook::shortBracket, TupletLook::bracket},
                      TupletCase{"RestThenTwoEighths", "-xx", "-x-", "---", BeatGrid::triplets,
                                 TupletLook::bracket, TupletLook::shortBracket},
                      TupletCase{"RestThenQuarter", "-x-", "--x", "---", BeatGrid::triplets,
                                 TupletLook::shortBracket, TupletLook::bracket},
                      TupletCase{"QuarterRestThenEighth", "--x", "---", "---", BeatGrid::triplets,
                                 TupletLook::bracket, TupletLook::none},
                      TupletCase{"OnTheBeatOnly", "x--", "x--", "---", BeatGrid::triplets,
                                 TupletLook::none, TupletLook::none}),
    [](const ::testing::TestParamInfo<TupletCase>& param) { return param.param.name; });

TEST_F(NotationTemplatesTest, ATripletsThreeStandsOutsideTheAccentsAndHiHatMarks) {
    PlayFaceController& face = PlayFace(SpinnerType::doubleVoice);
    face.UpdateBeat(Beat("xxx", "---", "---", BeatGrid::triplets));
    const float plain = face.tuplets.upper.mark->LocalPosition().y;
    QuarterData accented = Beat("xxx", "---", "---", BeatGrid::triplets);
    // Hits are indexed by drum and then by slot, so this accents the middle note, right under the
    // "3".
    accented.hits[DrumIndex(Drum::hihat)][1] = Hit::accent;
    face.UpdateBeat(accented);
    EXPECT_GT(face.tuplets.upper.mark->LocalPosition().y, plain + 0.5f) << "moved up";
    // Redrawing the plain beat must undo the shift, as the same face is reused for beat after
    // beat.
    face.UpdateBeat(Beat("xxx", "---", "---", BeatGrid::triplets));
    EXPECT_FLOAT_EQ(face.tuplets.upper.mark->LocalPosition().y, plain) << "and back";
    // A "3" alone stands over the middle note: an accent on the beat leaves it by the beam.
    QuarterData onTheBeat = Beat("xxx", "---", "---", BeatGrid::triplets);
    // The accent is now on the first note, away from the "3", so the mark's height must not
    // change.
    onTheBeat.hits[DrumIndex(Drum::hihat)][0] = Hit::accent;
    face.UpdateBeat(onTheBeat);
    EXPECT_FLOAT_EQ(face.tuplets.upper.mark->LocalPosition().y, plain) << "accent on the beat";
}

// On a panel the lower voice's "3", moved out past an accent on stems that reach the kick's
// beam line, comes down to the row number's line: the number steps aside into the plate's
// corner, and back to the middle for any other beat.
TEST_F(NotationTemplatesTest, APanelsNumberStepsAsideForALowTripletMark) {
    SpinnerFaceSpinIt& panel = Panel(SpinnerType::doubleVoice);
    const auto numberX = [&] { return panel.numberText->Object().LocalPosition().x; };
    // Takes the beat by value, so the accent on the first snare goes into a copy and the
    // unaccented cases stay plain.
    const auto accented = [](QuarterData beat) {
        beat.hits[DrumIndex(Drum::snare)][0] = Hit::accent;
        return beat;
    };
    struct Case {
        const char* name;
        QuarterData beat;
        float x;
    };
    // The number moves only when triplet, accent and kick come together. The last three cases each
    // take away one of these and expect it at 0.
    const std::vector<Case> cases = {
        {"accented triplet with a kick, last on the second third",
         accented(Beat("x-x", "x--", "-x-", BeatGrid::triplets)), art::layout::NUMBER_ASIDE_X},
        {"accented triplet with a kick, last on the third third",
         accented(Beat("x-x", "x--", "--x", BeatGrid::triplets)), art::layout::NUMBER_ASIDE_X},
        {"the same triplet unaccented", Beat("x-x", "x--", "--x", BeatGrid::triplets), 0.0f},
        {"accented triplet without a kick", accented(Beat("x-x", "xxx", "---", BeatGrid::triplets)),
         0.0f},
        {"accented straight beat with a kick",
         accented(Beat("xxxx", "x---", "--x-", BeatGrid::sixteenths)), 0.0f},
    };
    // All cases run on one panel in this order, so the third also proves that the number returns
    // after two beats that moved it.
    for (const Case& c : cases) {
        panel.UpdatePreviewPanel(c.beat);
        EXPECT_FLOAT_EQ(numberX(), c.x) << c.name;
    }
}

TEST_F(NotationTemplatesTest, ATripletBeatsSlotLightsStandBehindItsThirds) {
    PlayFaceController& face = PlayFace(SpinnerType::doubleVoice);
    const auto lightXs = [&face] {
        std::vector<float> xs;
        for (const auto& light : face.slotLights) {
            xs.push_back(light->Object().LocalPosition().x);
        }
        return xs;
    };
    // Read before a beat has been drawn, so these are the template's own positions.
    const std::vector<float> straight = lightXs();
    face.UpdateBeat(Beat("xxx", "---", "x--", BeatGrid::triplets));
    const std::vector<float> notes = GlyphXs(*face.hihats);
    const std::vector<float> lights = lightXs();
    for (std::size_t slot = 0; slot < 3; ++slot) {
        // Distances from the first light and the first note are compared, so a fixed offset
        // between the two rows makes no difference. The fourth light has no third to stand behind
        // and is left out.
        EXPECT_NEAR(lights[slot] - lights[0], notes[slot] - notes[0], 1e-4f) << slot;
    }
    face.UpdateBeat(Beat("xxxx", "----", "x---", BeatGrid::sixteenths));
    EXPECT_EQ(lightXs(), straight);
}

class NotationSnapshotTest : public ::testing::Test {
protected:
    NotationSnapshotTest() {
        platform::Engine::Options options;
        options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
        engine = std::make_unique<platform::Engine>(std::move(options));
        RegisterNotationTemplates(*engine);
        // The scene is built by this callback when it is loaded. It reads the fixture's catalogue,
        // which is already loaded then because members are initialized before the constructor body
        // runs.
        engine->RegisterScene("Stage", [this](platform::Scene& scene) {
            BuildSnapshotHub(scene, *catalogue.settings);
        });
        root = &engine->LoadSceneNow("Stage")->CreateRoot("Snapshot");
    }

    platform::Image Render(const SnapshotView& view) {
        // One frame runs before drawing, so whatever the face does on a frame update has happened
        // when the picture is taken.
        engine->Tick(kFrame);
        platform::Image image = platform::Image::Create(view.width, view.height).Value();
        platform::SceneRenderer renderer;
        renderer.clearColour = art::NOTATION_COLOURS.background;
        renderer.Render(*engine, *view.camera, image);
        return image;
    }

    static int Count(const platform::Image& image, glm::vec4 colour) {
        int count = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                // A pixel counts when all four channels lie within 0.02 of the colour; blended
                // pixels at a glyph's edge mostly fall outside, so counts are compared with shares
                // of the image or with a tolerance.
                count +=
                    glm::all(glm::lessThan(glm::abs(image.Pixel(x, y) - colour), glm::vec4(0.02f)))
                        ? 1
                        : 0;
            }
        }
        return count;
    }

    // Declared before the engine and so destroyed after it, because the scene was built from these
    // settings.
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    std::unique_ptr<platform::Engine> engine;
    SceneObject* root = nullptr;
};

TEST_F(NotationSnapshotTest, APanelDrawsItsPlateAndInkAndAPreviewOnlyTheInk) {
    ASSERT_TRUE(catalogue.Ok());
    // The current variation is shared state that outlives a test, so a test that draws from it
    // selects its own and does not rely on an earlier one.
    SettingsManager::Instance()->UpdateCurrentVariation("RFV01");
    const PanelSnapshot panel = BuildPanelSnapshot(*engine, *root, "panel.singleVoice", false);
    ASSERT_NE(panel.face, nullptr);
    panel.face->UpdateNumber(1);
    const platform::Image drawn = Render(panel.view);
    const int pixels = drawn.Width() * drawn.Height();
    EXPECT_GT(Count(drawn, art::NOTATION_COLOURS.plateFill), pixels / 2);
    const int ink = Count(drawn, art::NOTATION_COLOURS.ink);
    EXPECT_GT(ink, pixels / 100);

    // Draws the first quarter of the variation's even data, the beat the numbered panel has just
    // shown, so the ink can be compared between the two pictures.
    panel.face->UpdatePreviewPanel(catalogue.settings->VariationForSku("RFV01")->evenData[0]);
    const platform::Image preview = Render(panel.view);
    EXPECT_EQ(Count(preview, art::NOTATION_COLOURS.plateFill), 0);
    // The counts may differ by a twentieth: with 2000 ink pixels on the panel, the preview may
    // have 1900 to 2100.
    EXPECT_NEAR(Count(preview, art::NOTATION_COLOURS.ink), ink, ink / 20)
        << "the same beat without its plate";
}

TEST_F(NotationSnapshotTest, TheBarBuildsFourFacesSideBySide) {
    SettingsManager::Instance()->UpdateCurrentVariation("FKV02");
    const BarSnapshot bar = BuildBarSnapshot(*root);
    ASSERT_NE(bar.notation, nullptr);
    bar.notation->UpdateNotes(PickerSettings(2, 0, 5, 1));
    const auto& faces = bar.notation->playFaceControllers;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        ASSERT_TRUE(faces[i]);
        if (i > 0) {
            // Neighbours must be exactly one face width apart in world units; more would leave a
            // gap in the staff lines, less would make the faces overlap.
            EXPECT_NEAR(faces[i]->Object().WorldPosition().x -
                            faces[i - 1]->Object().WorldPosition().x,
                        art::layout::PLAY_FACE_WIDTH_WORLD, 1e-4f)
                << "faces join edge to edge";
        }
    }
    EXPECT_GT(bar.view.width, 2 * bar.view.height);
    const platform::Image drawn = Render(bar.view);
    EXPECT_GT(Count(drawn, art::NOTATION_COLOURS.ink), drawn.Width() * drawn.Height() / 50);
}

// The lesson sheet's bar: the swing mark shows above the first face of a swung variation only,
// over the staff's top line and at the bar's left.
TEST_F(NotationSnapshotTest, TheSwingMarkStandsAboveTheFirstQuarterOfASwungBarOnly) {
    const BarSnapshot bar = BuildBarSnapshot(*root);
    ASSERT_NE(bar.notation, nullptr);
    // Asks for the state in the hierarchy, which is true only if the mark and all its parents are
    // active, so a mark inside a hidden face does not count as shown.
    const auto shown = [&bar] {
        std::vector<bool> marks;
        for (const auto& face : bar.notation->playFaceControllers) {
            marks.push_back(face->swingMark->ActiveInHierarchy());
        }
        return marks;
    };
    SettingsManager::Instance()->UpdateCurrentVariation("JZV01");
    // Makes sure the chosen variation really is swung; otherwise the expectation below would test
    // nothing about swing.
    ASSERT_TRUE(SettingsManager::Instance()->CurrentVariationData()->feel.IsSwung());
    bar.notation->UpdateNotes(PickerSettings(0, 0, 0, 0));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    const PlayFaceController& first = *bar.notation->playFaceControllers[0];
    const SceneObject* staff = nullptr;
    // The staff is looked up by name among the mark's siblings, so renaming that object in the
    // template breaks this test.
    for (const auto& piece : first.swingMark->Parent()->Children()) {
        staff = piece->Name() == "Staff" ? piece.get() : staff;
    }
    ASSERT_NE(staff, nullptr);
    const glm::vec3 mark = first.swingMark->WorldPosition();
    // The stem end is given in staff spaces and the positions in world units, hence the factor.
    EXPECT_GT(mark.y - staff->WorldPosition().y,
              art::layout::HIHAT_STEM_END * art::layout::WORLD_PER_SPACE)
        << "above the hi-hat's stems";
    EXPECT_LT(mark.x, first.Object().WorldPosition().x) << "over the bar's left";

    SettingsManager::Instance()->UpdateCurrentVariation("RFV01");
    // The same bar is redrawn, so this also proves that a mark once shown is switched off again.
    bar.notation->UpdateNotes(PickerSettings(0, 0, 0, 0));
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false})) << "a straight bar";
}

TEST_F(NotationSnapshotTest, TheBarOpensWithoutABarlineAndEndsWithTheFinalOne) {
    const BarSnapshot bar = BuildBarSnapshot(*root);
    ASSERT_NE(bar.notation, nullptr);
    const SceneObject* frame = nullptr;
    // The frame sits two levels below the notation object, so the search goes through the children
    // of each child and no deeper.
    for (const auto& child : bar.notation->Object().Children()) {
        for (const auto& piece : child->Children()) {
            frame = piece->Name() == "BarFrame" ? piece.get() : frame;
        }
    }
    ASSERT_NE(frame, nullptr);
    const platform::Mesh2D& mesh = frame->GetComponent<platform::MeshRenderer>()->Mesh();
    // The frame is made of rectangles; those that cross the whole staff are barlines.
    std::vector<float> barlines;
    // Each rectangle is four vertices in a row, with 0 and 2 at opposite corners, so their
    // difference gives its width and height. The bound on first keeps the read of first + 2 inside
    // the list.
    for (std::size_t first = 0; first + 4 <= mesh.vertices.size(); first += 4) {
        const glm::vec2 low = mesh.vertices[first];
        const glm::vec2 high = mesh.vertices[first + 2];
        // Five staff lines lie four spaces apart from first to last. A barline covers them all and
        // is taller than 4, while a staff line is wide but very thin.
        if (high.y - low.y > 4.0f) {
            barlines.push_back(low.x);
        }
    }
    // An opening barline would be a third entry, so the count alone rules it out.
    ASSERT_EQ(barlines.size(), 2u) << "the thin and the thick line of the final barline";
    for (const float x : barlines) {
        // Four faces centred on the bar's middle end two face widths to its right, so both lines
        // must start beyond that.
        EXPECT_GT(x, 2.0f * art::layout::PLAY_FACE_WIDTH) << "after the last face";
    }
}

} // namespace
} // namespace tamboro
