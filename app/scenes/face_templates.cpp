#include "app/scenes/face_templates.h"

#include "app/notation/note_group.h"
#include "app/notation/play_face_controller.h"
#include "app/notation/rest_group.h"
#include "app/notation/spinner_face_spin_it.h"
#include "app/scenes/glyph_shapes.h"
#include "app/scenes/glyph_templates.h"
#include "app/scenes/notation_layout.h"
#include "app/scenes/notation_palette.h"
#include "platform/ui.h"

#include <algorithm>
#include <array>
#include <string>

namespace tamboro::art {

using namespace layout;
using platform::SceneObject;

/// The notes of one face kind's three voices, beamed for its slot width.
struct VoiceMeshes {
    NoteMeshes hihat;
    NoteMeshes snare;
    NoteMeshes kick;
    std::array<NoteMeshes, ADDED_ROW_DRUMS.size()> added; // by ADDED_ROW_DRUMS
};

struct FaceMeshes {
    VoiceMeshes panelNotes;
    VoiceMeshes playNotes;
    RestMeshes rest;
    RestMeshes hihatRest;
    SharedMesh panelStaff;
    SharedMesh playStaff;
    SharedMesh swingMark;
};

namespace {

// Both stem ends are equal, so extending a hi-hat stem leaves its length unchanged; the same holds
// for the kick.
constexpr NoteVoiceArt HIHAT{.crossHead = true,
                             .stemUp = true,
                             .headY = HIHAT_Y,
                             .stemEnd = HIHAT_STEM_END,
                             .extendedStemEnd = HIHAT_STEM_END};
constexpr NoteVoiceArt KICK{.crossHead = false,
                            .stemUp = false,
                            .headY = KICK_Y,
                            .stemEnd = LOWER_BEAM_LINE,
                            .extendedStemEnd = LOWER_BEAM_LINE};

// The snare's extended stem reaches the kick's beam line, so that snare and kick of one
// quarter share beams; its normal stem is of normal length on every face kind.
constexpr NoteVoiceArt SNARE{.crossHead = false,
                             .stemUp = false,
                             .headY = SNARE_Y,
                             .stemEnd = SNARE_STEM_END,
                             .extendedStemEnd = LOWER_BEAM_LINE};

constexpr NoteVoiceArt UpperCross(float headY, CrossShape shape) {
    return {.crossHead = true,
            .crossShape = shape,
            .stemUp = true,
            .headY = headY,
            .stemEnd = HIHAT_STEM_END,
            .extendedStemEnd = HIHAT_STEM_END};
}

// A drum of the lower voice struck by a hand: stems as the snare's.
constexpr NoteVoiceArt LowerHand(float headY, bool crossHead) {
    return {.crossHead = crossHead,
            .crossShape = CrossShape::circledCross,
            .stemUp = false,
            .headY = headY,
            .stemEnd = SNARE_STEM_END,
            .extendedStemEnd = LOWER_BEAM_LINE};
}

// The glyphs of each added drum's row, in the order of ADDED_ROW_DRUMS.
constexpr std::array<NoteVoiceArt, ADDED_ROW_DRUMS.size()> ADDED_ROWS = {{
    LowerHand(SNARE_Y, true), // cross-stick
    {.crossHead = true,       // hi-hat foot: stems as the kick's
     .stemUp = false,
     .headY = HIHAT_FOOT_Y,
     .stemEnd = LOWER_BEAM_LINE,
     .extendedStemEnd = LOWER_BEAM_LINE},
    UpperCross(RIDE_Y, CrossShape::cross),
    UpperCross(RIDE_Y, CrossShape::diamond),
    UpperCross(CRASH_Y, CrossShape::ledgerCross),
    LowerHand(HIGH_TOM_Y, false),
    LowerHand(MID_TOM_Y, false),
    LowerHand(FLOOR_TOM_Y, false),
}};

// Row names, as the drums are named in dumps.
constexpr std::array<const char*, ADDED_ROW_DRUMS.size()> ADDED_ROW_NAMES = {
    "CrossSticks", "HihatFeet", "Rides", "RideBells", "Crashes", "HighToms", "MidToms", "FloorToms",
};

platform::Mesh2D Staff(float halfWidth) {
    platform::Mesh2D staff;
    for (int line = -2; line <= 2; ++line) {
        // Lines lie one unit apart from -2 to 2, so the middle line is y = 0 and the other heights
        // in "Art" are measured from it.
        const auto y = static_cast<float>(line);
        Append(staff, RectMesh({-halfWidth, y - STAFF_LINE_THICKNESS / 2},
                               {halfWidth, y + STAFF_LINE_THICKNESS / 2}));
    }
    return staff;
}

// The face's root: one local unit is the face height; "Art" below it is in staff spaces,
// centred on the face.
SceneObject& FaceArt(SceneObject& root) {
    root.SetLocalScale(glm::vec3(FACE_HEIGHT));
    SceneObject& art = root.CreateChild("Art");
    art.SetLocalScale(glm::vec3(1.0f / FACE_SPACES));
    // The shift is divided by FACE_SPACES because it is applied in the root's units. A point at
    // FACE_CENTRE_Y in "Art" thus lands on the root's origin.
    art.SetLocalPosition({0.0f, -FACE_CENTRE_Y / FACE_SPACES, 0.0f});
    return art;
}

void AddStaff(SceneObject& art, const SharedMesh& mesh) {
    SceneObject& staff = art.CreateChild("Staff");
    staff.SetLocalPosition({0.0f, 0.0f, STAFF_Z});
    auto& renderer = staff.AddComponent<platform::MeshRenderer>();
    renderer.SetSharedMesh(mesh);
    renderer.SetColour(NOTATION_COLOURS.ink);
    renderer.SetPixelSnap(true);
}

platform::Ref<NoteGroup> AddNoteRow(SceneObject& art, const std::string& name,
                                    const NoteVoiceArt& voice, const NoteMeshes& meshes,
                                    float slotWidth, bool withFlash = true) {
    SceneObject& row = art.CreateChild(name);
    auto& group = row.AddComponent<NoteGroup>();
    for (int slot = 0; slot < SLOTS; ++slot) {
        NoteObject& note =
            BuildNoteGlyph(row, voice, meshes, {SlotX(slot, slotWidth), 0.0f, GLYPH_Z}, withFlash);
        group.notes.push_back(note.SelfRef<NoteObject>());
    }
    return group.SelfRef<NoteGroup>();
}

platform::Ref<RestGroup> AddRestRow(SceneObject& art, const std::string& name,
                                    const RestMeshes& meshes, float slotWidth) {
    SceneObject& row = art.CreateChild(name);
    auto& group = row.AddComponent<RestGroup>();
    for (int slot = 0; slot < SLOTS; ++slot) {
        RestObject& rest = BuildRestGlyph(row, meshes, {SlotX(slot, slotWidth), 0.0f, GLYPH_Z});
        group.rests.push_back(rest.SelfRef<RestObject>());
    }
    return group.SelfRef<RestGroup>();
}

// A yellow column behind each slot, from above the hi-hat's stems to below the lower
// voice's beams, clear: its flash lights it at once and lets it fade within SLOT_LIGHT_END,
// the ink in front staying black (11.4:1 on yellow).
constexpr float SLOT_LIGHT_HOLD = 0.08f;
constexpr float SLOT_LIGHT_END = 0.15f;
constexpr float SLOT_LIGHT_HALF_WIDTH = PLAY_SLOT_WIDTH * 0.46f;
constexpr float SLOT_LIGHT_TOP = HIHAT_STEM_END + 0.8f;
constexpr float SLOT_LIGHT_BOTTOM = LOWER_BEAM_LINE - 0.8f;
constexpr float SLOT_LIGHT_Z = 0.02f; // behind the staff and the glyphs

void AddSlotLights(PlayFaceController& face, SceneObject& art) {
    const auto column = std::make_shared<const platform::Mesh2D>(RectMesh(
        {-SLOT_LIGHT_HALF_WIDTH, SLOT_LIGHT_BOTTOM}, {SLOT_LIGHT_HALF_WIDTH, SLOT_LIGHT_TOP}));
    for (int slot = 0; slot < SLOTS; ++slot) {
        SceneObject& light = art.CreateChild("SlotLight" + std::to_string(slot + 1));
        light.SetLocalPosition({SlotX(slot, PLAY_SLOT_WIDTH), 0.0f, SLOT_LIGHT_Z});
        auto& renderer = light.AddComponent<platform::MeshRenderer>();
        renderer.SetSharedMesh(column);
        renderer.SetColour(NOTATION_COLOURS.flash);
        renderer.SetTweenOpacity(0.0f);
        auto& animator = light.AddComponent<platform::Animator>();
        animator.AddClip({std::string(PlayFaceController::FLASH_TRIGGER),
                          SLOT_LIGHT_END,
                          false,
                          {{platform::AnimatedProperty::Opacity,
                            light.Self(),
                            {{0.0f, glm::vec4(1.0f)},
                             {SLOT_LIGHT_HOLD, glm::vec4(1.0f)},
                             {SLOT_LIGHT_END, glm::vec4(0.0f)}}}}});
        face.slotLights[static_cast<std::size_t>(slot)] = animator.SelfRef<platform::Animator>();
    }
}

// The swing mark's notes, in staff spaces of its own small staff, heads on y = 0: two
// beamed eighths, "=", a quarter and an eighth under a triplet bracket.
platform::Mesh2D SwingMarkMesh() {
    constexpr float STEM_HEIGHT = 3.2f;
    constexpr float GAP = 1.9f; // between the notes of a pair
    platform::Mesh2D mesh;
    const auto note = [&mesh](float x) {
        Append(mesh, EllipseMesh({x, 0.0f}, HEAD_RADII, HEAD_TILT_DEGREES));
        const float stemX = x + HEAD_HALF_WIDTH - STEM_THICKNESS / 2;
        Append(mesh, RectMesh({stemX - STEM_THICKNESS / 2, STEM_FROM_HEAD},
                              {stemX + STEM_THICKNESS / 2, STEM_HEIGHT}));
        return stemX;
    };
    const float firstStem = note(0.0f);
    const float secondStem = note(GAP);
    Append(mesh, RectMesh({firstStem - STEM_THICKNESS / 2, STEM_HEIGHT - BEAM_THICKNESS},
                          {secondStem + STEM_THICKNESS / 2, STEM_HEIGHT}));
    // "=" between the pairs.
    constexpr float EQUALS_X = GAP + 1.6f;
    Append(mesh, RectMesh({EQUALS_X, 0.9f}, {EQUALS_X + 1.1f, 1.06f}));
    Append(mesh, RectMesh({EQUALS_X, 1.5f}, {EQUALS_X + 1.1f, 1.66f}));
    // The triplet's quarter and eighth: the eighth's flag as a short stroke off its stem.
    constexpr float QUARTER_X = EQUALS_X + 2.3f;
    const float quarterStem = note(QUARTER_X);
    const float eighthStem = note(QUARTER_X + GAP);
    Append(mesh, PolylineMesh(QuadraticStroke(
                     {eighthStem, STEM_HEIGHT}, {eighthStem + 0.9f, STEM_HEIGHT - 0.9f},
                     {eighthStem + 0.7f, STEM_HEIGHT - 2.0f}, 0.3f, 0.12f)));
    // The bracket over both, open in the middle for its "3".
    constexpr float BRACKET_Y = STEM_HEIGHT + 0.9f;
    const float left = quarterStem - 0.2f;
    const float right = eighthStem + 0.6f;
    const float middle = (left + right) / 2;
    Append(mesh, RectMesh({left, BRACKET_Y - 0.55f}, {left + 0.12f, BRACKET_Y}));
    Append(mesh, RectMesh({right - 0.12f, BRACKET_Y - 0.55f}, {right, BRACKET_Y}));
    Append(mesh, RectMesh({left, BRACKET_Y - 0.12f}, {middle - 0.5f, BRACKET_Y}));
    Append(mesh, RectMesh({middle + 0.5f, BRACKET_Y - 0.12f}, {right, BRACKET_Y}));
    return mesh;
}

// The swing mark, hidden, over the face's left edge.
void AddSwingMark(PlayFaceController& face, SceneObject& art, const FaceMeshes& meshes) {
    SceneObject& mark = art.CreateChild("SwingMark");
    mark.SetLocalPosition({-PLAY_FACE_WIDTH / 2 + 0.6f, SWING_MARK_Y, GLYPH_Z});
    mark.SetLocalScale(glm::vec3(SWING_MARK_SCALE));
    auto& renderer = mark.AddComponent<platform::MeshRenderer>();
    renderer.SetSharedMesh(meshes.swingMark);
    renderer.SetColour(NOTATION_COLOURS.ink);
    SceneObject& three = mark.CreateChild("Three");
    three.SetLocalPosition({7.4f, 4.1f, 0.0f});
    auto& label = three.AddComponent<platform::TextMesh>();
    label.SetFontSize(1.3f);
    label.SetColour(NOTATION_COLOURS.ink);
    label.SetBold(true);
    label.SetText("3");
    mark.SetActive(false);
    face.swingMark = mark.Self();
}

// The "3" of a voice's triplet beats: a bracket over the three thirds of the quarter (from the
// first head's left to the last head's right) with the number in its gap, `beamY` the voice's
// beam line, above it for stems up and below it for stems down, the hooks towards the notes;
// moved out past the accents and hi-hat marks of a voice that has them.
struct TupletArt {
    float gap;        // from the beam line to the bracket
    float numberSize; // of the "3"
};
constexpr TupletArt PLAY_TUPLET{.gap = 0.75f, .numberSize = 1.5f};
constexpr TupletArt PANEL_TUPLET{.gap = 0.55f, .numberSize = 1.3f}; // the plate's number below
constexpr float TUPLET_HOOK = 0.35f; // short enough to clear an "o" or "+" under its ends
constexpr float TUPLET_LINE = 0.12f;
constexpr float TUPLET_NUMBER_GAP = 0.55f;                           // half the line's gap
constexpr float TUPLET_MARK_SHIFT = MARK_GAP + 2.0f * ACCENT_HALF.y; // past an accent

// The bracket's mesh from the first third's head to the head of third `lastSlot`.
platform::Mesh2D TupletBracketMesh(float slotWidth, int lastSlot, float lineY, float sign) {
    const float first = SlotX(0, slotWidth);
    const float left = first - HEAD_HALF_WIDTH;
    const float right =
        first + slotWidth * static_cast<float>(lastSlot) * 4.0f / 3.0f + HEAD_HALF_WIDTH;
    const float middle = (left + right) / 2;
    const float outer = lineY + sign * TUPLET_LINE / 2;
    const float inner = lineY - sign * TUPLET_LINE / 2;
    const float hookEnd = lineY - sign * TUPLET_HOOK;
    platform::Mesh2D mesh;
    const auto rect = [&mesh](float x0, float y0, float x1, float y1) {
        Append(mesh, RectMesh({std::min(x0, x1), std::min(y0, y1)},
                              {std::max(x0, x1), std::max(y0, y1)}));
    };
    rect(left, outer, middle - TUPLET_NUMBER_GAP, inner);
    rect(middle + TUPLET_NUMBER_GAP, outer, right, inner);
    rect(left, outer, left + TUPLET_LINE, hookEnd);
    rect(right - TUPLET_LINE, outer, right, hookEnd);
    return mesh;
}

TupletMark AddTupletMark(SceneObject& art, const std::string& name, float slotWidth, float beamY,
                         bool above, const TupletArt& look) {
    const float sign = above ? 1.0f : -1.0f;
    const float lineY = beamY + sign * look.gap;
    SceneObject& root = art.CreateChild(name);
    root.SetLocalPosition({0.0f, 0.0f, GLYPH_Z});
    // The number stands in the gap of the bracket shown: over the three thirds, or over the
    // first two when the figure's last note is on the second.
    const auto addPiece = [&](const char* pieceName, int lastSlot) -> SceneObject& {
        SceneObject& bracket = root.CreateChild(pieceName);
        auto& renderer = bracket.AddComponent<platform::MeshRenderer>();
        renderer.SetMesh(TupletBracketMesh(slotWidth, lastSlot, lineY, sign));
        renderer.SetColour(NOTATION_COLOURS.ink);
        bracket.SetActive(false);
        SceneObject& number = bracket.CreateChild("Three");
        const float first = SlotX(0, slotWidth);
        number.SetLocalPosition(
            {first + slotWidth * static_cast<float>(lastSlot) * 2.0f / 3.0f, lineY, 0.0f});
        auto& label = number.AddComponent<platform::TextMesh>();
        label.SetFontSize(look.numberSize);
        label.SetColour(NOTATION_COLOURS.ink);
        label.SetBold(true);
        label.SetText("3");
        return bracket;
    };
    SceneObject& bracket = addPiece("Bracket", 2);
    SceneObject& shortBracket = addPiece("ShortBracket", 1);
    // Over three beamed eighths the number stands alone, centred on the beam.
    SceneObject& number = root.CreateChild("Three");
    number.SetLocalPosition({SlotX(0, slotWidth) + slotWidth * 4.0f / 3.0f, lineY, 0.0f});
    auto& label = number.AddComponent<platform::TextMesh>();
    label.SetFontSize(look.numberSize);
    label.SetColour(NOTATION_COLOURS.ink);
    label.SetBold(true);
    label.SetText("3");
    number.SetActive(false);
    return {.mark = root.Self(),
            .bracket = bracket.Self(),
            .shortBracket = shortBracket.Self(),
            .number = number.Self(),
            .shiftForMarks = sign * TUPLET_MARK_SHIFT};
}

TupletMarks AddTupletMarks(SceneObject& art, float slotWidth, const TupletArt& look) {
    return {.upper = AddTupletMark(art, "UpperTuplet", slotWidth, HIHAT_STEM_END, true, look),
            .lower = AddTupletMark(art, "LowerTuplet", slotWidth, SNARE_STEM_END, false, look),
            .lowerExtended =
                AddTupletMark(art, "LowerTupletExtended", slotWidth, LOWER_BEAM_LINE, false, look)};
}

// Fills the five rows of a face kind into `face` (either face class).
template <typename Face>
void AddRows(Face& face, SceneObject& art, SpinnerType kind, const FaceMeshes& meshes,
             const VoiceMeshes& notes, float slotWidth, const TupletArt& tuplet) {
    face.spinnerType = kind;
    face.hihatRests = AddRestRow(art, "HihatRests", meshes.hihatRest, slotWidth);
    face.rests = AddRestRow(art, "Rests", meshes.rest, slotWidth);
    face.hihats = AddNoteRow(art, "Hihats", HIHAT, notes.hihat, slotWidth);
    face.snares = AddNoteRow(art, "Snares", SNARE, notes.snare, slotWidth);
    face.kicks = AddNoteRow(art, "Kicks", KICK, notes.kick, slotWidth);
    for (std::size_t i = 0; i < ADDED_ROW_DRUMS.size(); ++i) {
        // The slot lights flash a slot; these rows' glyphs need no flash of their own.
        face.drumRows[i] = AddNoteRow(art, ADDED_ROW_NAMES[i], ADDED_ROWS[i], notes.added[i],
                                      slotWidth, /*withFlash=*/false);
    }
    face.tuplets = AddTupletMarks(art, slotWidth, tuplet);
}

std::array<NoteMeshes, ADDED_ROW_DRUMS.size()> AddedMeshes(float slotWidth) {
    std::array<NoteMeshes, ADDED_ROW_DRUMS.size()> meshes;
    for (std::size_t i = 0; i < ADDED_ROWS.size(); ++i) {
        meshes[i] = MakeNoteMeshes(ADDED_ROWS[i], slotWidth);
    }
    return meshes;
}

} // namespace

std::shared_ptr<const FaceMeshes> MakeFaceMeshes() {
    return std::make_shared<const FaceMeshes>(FaceMeshes{
        .panelNotes = {.hihat = MakeNoteMeshes(HIHAT),
                       .snare = MakeNoteMeshes(SNARE),
                       .kick = MakeNoteMeshes(KICK),
                       .added = AddedMeshes(SLOT_WIDTH)},
        .playNotes = {.hihat = MakeNoteMeshes(HIHAT, PLAY_SLOT_WIDTH),
                      .snare = MakeNoteMeshes(SNARE, PLAY_SLOT_WIDTH),
                      .kick = MakeNoteMeshes(KICK, PLAY_SLOT_WIDTH),
                      .added = AddedMeshes(PLAY_SLOT_WIDTH)},
        .rest = MakeRestMeshes({.centreY = REST_Y}),
        .hihatRest = MakeRestMeshes({.centreY = HIHAT_REST_Y}),
        .panelStaff = std::make_shared<const platform::Mesh2D>(
            Staff(PANEL_STAFF_HALF_WIDTH / PANEL_MUSIC_SCALE)),
        .playStaff = std::make_shared<const platform::Mesh2D>(Staff(PLAY_FACE_WIDTH / 2)),
        .swingMark = std::make_shared<const platform::Mesh2D>(SwingMarkMesh()),
    });
}

SpinnerFaceSpinIt& BuildSpinnerPanel(SceneObject& parent, SpinnerType kind,
                                     const FaceMeshes& meshes) {
    SceneObject& root = parent.CreateChild("Panel");
    auto& face = root.AddComponent<SpinnerFaceSpinIt>();
    SceneObject& art = FaceArt(root);

    SceneObject& plate = art.CreateChild("Plate");
    plate.SetLocalPosition({0.0f, FACE_CENTRE_Y, 0.0f});
    auto& background = plate.AddComponent<platform::MeshRenderer>();
    background.SetPlate({.size = PLATE_SIZE,
                         .cornerRadius = PLATE_CORNER,
                         .outline = NOTATION_COLOURS.plateOutline,
                         .outlineWidth = PLATE_OUTLINE});
    background.SetColour(NOTATION_COLOURS.plateFill);
    face.background = background.SelfRef<platform::MeshRenderer>();
    face.paperColour = NOTATION_COLOURS.plateFill;
    // Yellow paper under black ink keeps about 12:1, the number in black80 about 7:1.
    face.litColour = NOTATION_COLOURS.flash;

    // The staff and the notes, smaller than on a play-along face so that their marks fit.
    SceneObject& music = art.CreateChild("Music");
    music.SetLocalScale(glm::vec3(PANEL_MUSIC_SCALE));
    music.SetLocalPosition({0.0f, PANEL_MUSIC_Y, 0.0f});
    AddStaff(music, meshes.panelStaff);
    AddRows(face, music, kind, meshes, meshes.panelNotes, SLOT_WIDTH, PANEL_TUPLET);

    SceneObject& number = art.CreateChild("Number");
    number.SetLocalPosition({0.0f, NUMBER_Y, GLYPH_Z});
    auto& label = number.AddComponent<platform::TextMesh>();
    label.SetFontSize(NUMBER_SIZE);
    label.SetColour(NOTATION_COLOURS.number);
    label.SetBold(true);
    face.numberText = label.SelfRef<platform::TextMesh>();
    face.numberAsideX = NUMBER_ASIDE_X;
    return face;
}

PlayFaceController& BuildPlayFace(SceneObject& parent, SpinnerType kind, const FaceMeshes& meshes) {
    SceneObject& root = parent.CreateChild("PlayFace");
    auto& face = root.AddComponent<PlayFaceController>();
    SceneObject& art = FaceArt(root);
    AddSlotLights(face, art);
    AddStaff(art, meshes.playStaff);
    AddRows(face, art, kind, meshes, meshes.playNotes, PLAY_SLOT_WIDTH, PLAY_TUPLET);
    AddSwingMark(face, art, meshes);
    return face;
}

} // namespace tamboro::art
