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
};

struct FaceMeshes {
    VoiceMeshes panelNotes;
    VoiceMeshes playNotes;
    RestMeshes rest;
    RestMeshes hihatRest;
    SharedMesh panelStaff;
    SharedMesh playStaff;
};

namespace {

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

platform::Mesh2D Staff(float halfWidth) {
    platform::Mesh2D staff;
    for (int line = -2; line <= 2; ++line) {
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
                                    float slotWidth) {
    SceneObject& row = art.CreateChild(name);
    auto& group = row.AddComponent<NoteGroup>();
    for (int slot = 0; slot < SLOTS; ++slot) {
        NoteObject& note =
            BuildNoteGlyph(row, voice, meshes, {SlotX(slot, slotWidth), 0.0f, GLYPH_Z});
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

// Fills the five rows of a face kind into `face` (either face class).
template <typename Face>
void AddRows(Face& face, SceneObject& art, SpinnerType kind, const FaceMeshes& meshes,
             const VoiceMeshes& notes, float slotWidth) {
    face.spinnerType = kind;
    face.hihatRests = AddRestRow(art, "HihatRests", meshes.hihatRest, slotWidth);
    face.rests = AddRestRow(art, "Rests", meshes.rest, slotWidth);
    face.hihats = AddNoteRow(art, "Hihats", HIHAT, notes.hihat, slotWidth);
    face.snares = AddNoteRow(art, "Snares", SNARE, notes.snare, slotWidth);
    face.kicks = AddNoteRow(art, "Kicks", KICK, notes.kick, slotWidth);
}

} // namespace

std::shared_ptr<const FaceMeshes> MakeFaceMeshes() {
    return std::make_shared<const FaceMeshes>(FaceMeshes{
        .panelNotes = {.hihat = MakeNoteMeshes(HIHAT),
                       .snare = MakeNoteMeshes(SNARE),
                       .kick = MakeNoteMeshes(KICK)},
        .playNotes = {.hihat = MakeNoteMeshes(HIHAT, PLAY_SLOT_WIDTH),
                      .snare = MakeNoteMeshes(SNARE, PLAY_SLOT_WIDTH),
                      .kick = MakeNoteMeshes(KICK, PLAY_SLOT_WIDTH)},
        .rest = MakeRestMeshes({.centreY = REST_Y}),
        .hihatRest = MakeRestMeshes({.centreY = HIHAT_REST_Y}),
        .panelStaff = std::make_shared<const platform::Mesh2D>(Staff(PANEL_STAFF_HALF_WIDTH)),
        .playStaff = std::make_shared<const platform::Mesh2D>(Staff(PLAY_FACE_WIDTH / 2)),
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

    AddStaff(art, meshes.panelStaff);
    AddRows(face, art, kind, meshes, meshes.panelNotes, SLOT_WIDTH);

    SceneObject& number = art.CreateChild("Number");
    number.SetLocalPosition({0.0f, NUMBER_Y, GLYPH_Z});
    auto& label = number.AddComponent<platform::TextMesh>();
    label.SetFontSize(NUMBER_SIZE);
    label.SetColour(NOTATION_COLOURS.number);
    label.SetBold(true);
    face.numberText = label.SelfRef<platform::TextMesh>();
    return face;
}

PlayFaceController& BuildPlayFace(SceneObject& parent, SpinnerType kind, const FaceMeshes& meshes) {
    SceneObject& root = parent.CreateChild("PlayFace");
    auto& face = root.AddComponent<PlayFaceController>();
    SceneObject& art = FaceArt(root);
    AddSlotLights(face, art);
    AddStaff(art, meshes.playStaff);
    AddRows(face, art, kind, meshes, meshes.playNotes, PLAY_SLOT_WIDTH);
    return face;
}

} // namespace tamboro::art
