#include "app/scenes/notation_snapshot_scene.h"

#include "app/notation/note_controller.h"
#include "app/notation/spinner_face_spin_it.h"
#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/glyph_shapes.h"
#include "app/scenes/notation_layout.h"
#include "app/scenes/notation_palette.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <cmath>

namespace tamboro {
namespace {

using namespace art::layout;

// Image pixels per world unit, so a framed height of 2.24 units gives 896 pixels.
constexpr float PIXELS_PER_UNIT = 400.0f;
constexpr float MARGIN = 0.12f;          // world units around what is framed
constexpr float CAMERA_DISTANCE = 10.0f; // in front of the faces
constexpr float BARLINE_THICKNESS = 0.16f;
constexpr float FINAL_BARLINE_THICKNESS = 0.5f;
constexpr float FINAL_BARLINE_GAP = 0.35f;
constexpr float BAR_MARGIN = 0.45f; // staff spaces from the faces to the barlines

// The margin is added on both sides of each axis, and the orthographic size is half the framed
// height. A 2-unit-high face is framed at 2 + 0.24 = 2.24, giving a size of 1.12.
SnapshotView Frame(platform::SceneObject& root, glm::vec2 size) {
    platform::SceneObject& eye = root.CreateChild("SnapshotCamera");
    eye.SetLocalPosition({0.0f, 0.0f, -CAMERA_DISTANCE});
    auto& camera = eye.AddComponent<platform::Camera>();
    const glm::vec2 framed = size + glm::vec2(2.0f * MARGIN);
    camera.SetOrthographicSize(framed.y / 2.0f);
    return {&camera, static_cast<int>(std::lround(framed.x * PIXELS_PER_UNIT)),
            static_cast<int>(std::lround(framed.y * PIXELS_PER_UNIT))};
}

platform::MeshRenderer& AddInk(platform::SceneObject& art, const std::string& name,
                               platform::Mesh2D mesh) {
    platform::SceneObject& piece = art.CreateChild(name);
    piece.SetLocalPosition({0.0f, 0.0f, STAFF_Z});
    auto& renderer = piece.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetColour(art::NOTATION_COLOURS.ink);
    // On whole pixels, as the faces' staff lines are, so the lines join without a step.
    renderer.SetPixelSnap(true);
    return renderer;
}

// A vertical line across the staff from `left` to `right` staff spaces.
platform::Mesh2D Barline(float left, float right) {
    // Half a line's thickness is added at each end, so the barline spans -2.05 to 2.05 and ends
    // flush with the outer staff lines' edges.
    return art::RectMesh({left, -2.0f - STAFF_LINE_THICKNESS / 2},
                         {right, 2.0f + STAFF_LINE_THICKNESS / 2});
}

// The staff lines from `left` to `right`.
platform::Mesh2D StaffLines(float left, float right) {
    platform::Mesh2D lines;
    for (int line = -2; line <= 2; ++line) {
        const auto y = static_cast<float>(line);
        art::Append(lines, art::RectMesh({left, y - STAFF_LINE_THICKNESS / 2},
                                         {right, y + STAFF_LINE_THICKNESS / 2}));
    }
    return lines;
}

// The bar's frame outside its faces: the staff lines a little before them (a single staff
// opens without a barline), and after them up to the final double barline.
void AddBarFrame(platform::SceneObject& art, float halfBar) {
    // In staff spaces from the bar's centre: with halfBar 13.6 the frame runs from -14.05 to
    // 15.06, the thin barline from 14.05 to 14.21 and the thick one from 14.56 to 15.06.
    const float start = -halfBar - BAR_MARGIN;
    const float end =
        halfBar + BAR_MARGIN + BARLINE_THICKNESS + FINAL_BARLINE_GAP + FINAL_BARLINE_THICKNESS;
    platform::Mesh2D frame = StaffLines(start, -halfBar);
    art::Append(frame, StaffLines(halfBar, end));
    const float thin = halfBar + BAR_MARGIN;
    art::Append(frame, Barline(thin, thin + BARLINE_THICKNESS));
    art::Append(frame, Barline(end - FINAL_BARLINE_THICKNESS, end));
    AddInk(art, "BarFrame", std::move(frame));
}

} // namespace

void BuildSnapshotHub(platform::Scene& scene, const SettingsData& catalogue) {
    platform::SceneObject& object = scene.CreateRoot("SettingsHub");
    auto& server = object.AddComponent<ServerController>();
    auto& hub = object.AddComponent<SettingsManager>();
    // The hub keeps a pointer to the catalogue, so the caller must keep it alive as long as the
    // hub uses it.
    hub.settings = &catalogue;
    hub.serverController = server.SelfRef<ServerController>();
}

PanelSnapshot BuildPanelSnapshot(platform::Engine& engine, platform::SceneObject& root,
                                 const std::string& templateName, bool isOdd) {
    const auto panel = engine.Templates().Find<SpinnerFaceSpinIt>(templateName);
    if (!panel) {
        platform::Log::Error("NO PANEL TEMPLATE FOUND FOR NAME: " + templateName);
        // Returns before anything is added to the root; face and camera are null and the size is 0
        // × 0.
        return {};
    }
    platform::SceneObject& anchor = root.CreateChild("PanelAnchor");
    SpinnerFaceSpinIt& face = engine.Instantiate(*panel, anchor);
    face.isOdd = isOdd;
    // The face root's scale is its height in world units, and the width follows from the plate's
    // 8.2 to 13 proportion.
    const float height = face.Object().LocalScale().y;
    return {&face, Frame(root, {height * PLATE_SIZE.x / FACE_SPACES, height})};
}

BarSnapshot BuildBarSnapshot(platform::SceneObject& root) {
    platform::SceneObject& bar = root.CreateChild("Bar");
    auto& notation = bar.AddComponent<NoteController>();
    notation.showsSwingMark = true;
    for (int quarter = 0; quarter < NoteController::panelCount; ++quarter) {
        platform::SceneObject& anchor = bar.CreateChild("Quarter" + std::to_string(quarter));
        anchor.SetLocalPosition(
            {(static_cast<float>(quarter) - 1.5f) * PLAY_FACE_WIDTH_WORLD, 0.0f, 0.0f});
        notation.noteControllerRoots.push_back(anchor.Self());
    }
    platform::SceneObject& art = bar.CreateChild("BarArt");
    art.SetLocalScale(glm::vec3(WORLD_PER_SPACE));
    art.SetLocalPosition({0.0f, -FACE_CENTRE_Y * WORLD_PER_SPACE, 0.0f});
    AddBarFrame(art, 2.0f * PLAY_FACE_WIDTH);
    // Wide enough for the final barline on both sides, so the bar stays centred.
    const float frameSpaces =
        2.0f * (BAR_MARGIN + BARLINE_THICKNESS + FINAL_BARLINE_GAP + FINAL_BARLINE_THICKNESS);
    return {&notation, Frame(root, {4.0f * PLAY_FACE_WIDTH_WORLD + frameSpaces * WORLD_PER_SPACE,
                                    FACE_HEIGHT})};
}

} // namespace tamboro
