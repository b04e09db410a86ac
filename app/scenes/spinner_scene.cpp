#include "app/scenes/spinner_scene.h"

#include "app/model/tempo_range.h"
#include "app/scenes/main_screen_layout.h"
#include "app/scenes/notation_layout.h"
#include "app/scenes/number_face_template.h"
#include "app/shell/game_window.h"
#include "app/spinners/range_beat_controller.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/tamboro_colours.h"
#include "platform/physics.h"
#include "platform/ui.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <string>

namespace tamboro {
namespace {

using platform::SceneObject;
using namespace layout;

/// World units per reference pixel: every window camera shows the reference width across.
constexpr float WORLD_PER_PIXEL =
    SceneActivationBehaviour<SpinnerSceneActivator>::spinnerWidthRatio / REFERENCE_WIDTH;
constexpr float CAMERA_Z = -10.0f;

// Pattern spinners: seven panels, so the front panel and its two neighbours fill the
// spinner band; the drum is scaled so a panel's plate is as wide as its column.
constexpr int PATTERN_PANELS = 7;
constexpr float PATTERN_SCALE = COLUMN_WIDTH * WORLD_PER_PIXEL / art::layout::PANEL_WIDTH_WORLD;
constexpr std::array<const char*, 4> QUARTER_NAMES = {"One", "Two", "Three", "Four"};

// Number drums: six faces, so the drum is twice a face high.
constexpr int NUMBER_PANELS = 6;
constexpr float RANGE_FONT_PIXELS = 48.0f;
constexpr float TEMPO_FONT_PIXELS = 56.0f;
/// Collider depth: deep enough to hold every drum here.
constexpr float HIT_DEPTH = 4.0f;
/// Range drums stand in front of the pattern drums, so an open panel takes the touches in
/// its column even while its pattern spinner is still shown.
constexpr float RANGE_Z = -2.0f;

float WorldX(float pixelX) {
    return (pixelX - REFERENCE_WIDTH * 0.5f) * WORLD_PER_PIXEL;
}
float WorldY(float pixelY) {
    return (REFERENCE_HEIGHT * 0.5f - pixelY) * WORLD_PER_PIXEL;
}

platform::Ref<SceneObject> AddCylinder(SceneObject& spinnerObject) {
    return spinnerObject.CreateChild("Cylinder").Self();
}

void AddHitArea(SceneObject& spinnerObject, glm::vec2 pixels, float scale) {
    auto& area = spinnerObject.AddComponent<platform::BoxCollider>();
    area.SetSize({pixels.x * WORLD_PER_PIXEL / scale, pixels.y * WORLD_PER_PIXEL / scale,
                  HIT_DEPTH / scale});
}

platform::Ref<SpinItController> BuildPatternSpinners(SceneObject& root) {
    SceneObject& holder = root.CreateChild("PatternSpinners");
    std::array<platform::Ref<FlickRotationSpinIt>, 4> spinners;
    for (int column = 0; column < SPINNER_COLUMNS; ++column) {
        SceneObject& object =
            holder.CreateChild(fmt::format("Spinner{}", QUARTER_NAMES.at(column)));
        object.SetLocalPosition(
            {WorldX(ColumnCentreX(column)), WorldY(SPINNER_BAND.Centre()), 0.0f});
        object.SetLocalScale(glm::vec3(PATTERN_SCALE));
        AddHitArea(object, {COLUMN_WIDTH, SPINNER_BAND.height}, PATTERN_SCALE);
        auto& spinner = object.AddComponent<FlickRotationSpinIt>();
        spinner.cylinder = AddCylinder(object);
        spinner.panelCount = PATTERN_PANELS;
        // The rows follow the current variation's list when the drum is built.
        spinner.minRow = 1;
        spinner.maxRow = 1;
        // Quarters two and four draw from the odd list, as the bar rule does.
        spinner.isOdd = column % 2 == 1;
        spinners.at(static_cast<std::size_t>(column)) = spinner.SelfRef<FlickRotationSpinIt>();
        // Shown by SetupSpinners, once the current picks are known.
        object.SetActive(false);
    }
    auto& controller = holder.AddComponent<SpinItController>();
    controller.spinnerOne = spinners[0];
    controller.spinnerTwo = spinners[1];
    controller.spinnerThree = spinners[2];
    controller.spinnerFour = spinners[3];
    return controller.SelfRef<SpinItController>();
}

art::NumberFaceStyle NumberFace(glm::vec2 pixels, float cornerPixels, float fontPixels,
                                const TamboroColours& palette) {
    return {.size = pixels * WORLD_PER_PIXEL,
            .cornerRadius = cornerPixels * WORLD_PER_PIXEL,
            .outlineWidth = 3.0f * WORLD_PER_PIXEL,
            .fontSize = fontPixels * WORLD_PER_PIXEL,
            .paper = palette.white,
            .hairline = palette.black10,
            .ink = palette.black};
}

platform::Ref<BPMController> BuildTempoSpinner(SceneObject& root, const TamboroColours& palette) {
    SceneObject& holder = root.CreateChild("TempoSpinner");
    SceneObject& object = holder.CreateChild("Tempo");
    object.SetLocalPosition({WorldX(REFERENCE_WIDTH * 0.5f), WorldY(TOP_BAR.Centre()), 0.0f});
    AddHitArea(object, {TEMPO_FACE_WIDTH, std::max(TOUCH_TARGET, TOP_BAR.height)}, 1.0f);
    auto& spinner = object.AddComponent<FlickRotationBPM>();
    spinner.cylinder = AddCylinder(object);
    spinner.panelCount = NUMBER_PANELS;
    // Every tempo the app allows, so any saved tempo can be shown.
    spinner.minRow = MIN_TEMPO;
    spinner.maxRow = MAX_TEMPO;
    spinner.panelTemplate = art::NumberFaceTemplate(
        "face.number.tempo",
        NumberFace({TEMPO_FACE_WIDTH, TEMPO_FACE_HEIGHT}, GRID, TEMPO_FONT_PIXELS, palette));
    // Created after the spinner, so the spinner has built its drum when the controller
    // hides it.
    auto& controller = holder.AddComponent<BPMController>();
    controller.bpmSpinner = object.Self();
    controller.bpmFlick = spinner.SelfRef<FlickRotationBPM>();
    return controller.SelfRef<BPMController>();
}

platform::Ref<FlickRotationSettings> BuildRangeSpinner(SceneObject& panel, const char* name,
                                                       int column, const Band& drum,
                                                       const TamboroColours& palette) {
    const float windowLeft = RangeWindowLeftX(column);
    SceneObject& object = panel.CreateChild(name);
    object.SetLocalPosition(
        {WorldX(windowLeft + RANGE_NUMBER_WIDTH * 0.5f), WorldY(drum.Centre()), RANGE_Z});
    // The whole column turns the drum, the beat beside the number included.
    auto& area = object.AddComponent<platform::BoxCollider>();
    area.SetSize({COLUMN_WIDTH * WORLD_PER_PIXEL, drum.height * WORLD_PER_PIXEL, HIT_DEPTH});
    area.SetCenter(
        {(ColumnCentreX(column) - (windowLeft + RANGE_NUMBER_WIDTH * 0.5f)) * WORLD_PER_PIXEL, 0.0f,
         0.0f});
    auto& spinner = object.AddComponent<FlickRotationSettings>();
    spinner.cylinder = AddCylinder(object);
    spinner.panelCount = NUMBER_PANELS;
    // The panel's set-up gives both drums the current variation's quarters.
    spinner.minRow = 1;
    spinner.maxRow = 1;
    spinner.panelTemplate = art::NumberFaceTemplate(
        "face.number.range",
        NumberFace({RANGE_NUMBER_WIDTH, RANGE_FACE_HEIGHT}, 0.0f, RANGE_FONT_PIXELS, palette));

    // The beat of the row shown, flat at the front of the drum, a pattern face scaled to
    // the room beside the number.
    SceneObject& beat = panel.CreateChild(fmt::format("{}Beat", name));
    beat.SetLocalPosition({WorldX(windowLeft + RANGE_NUMBER_WIDTH + RANGE_BEAT_WIDTH * 0.5f),
                           WorldY(drum.Centre()), RANGE_Z - RANGE_FACE_HEIGHT * WORLD_PER_PIXEL});
    beat.SetLocalScale(
        glm::vec3(RANGE_BEAT_WIDTH * WORLD_PER_PIXEL / art::layout::PANEL_WIDTH_WORLD));
    auto& shown = beat.AddComponent<RangeBeatController>();
    shown.spinner = spinner.SelfRef<FlickRotationSettings>();
    shown.isOdd = column % 2 == 1;
    return spinner.SelfRef<FlickRotationSettings>();
}

platform::Ref<SettingsController> BuildRangePanels(SceneObject& root,
                                                   const TamboroColours& palette) {
    SceneObject& holder = root.CreateChild("RangePanels");
    std::array<platform::Ref<SettingsSpinnerController>, 4> panels;
    for (int column = 0; column < SPINNER_COLUMNS; ++column) {
        SceneObject& panel =
            holder.CreateChild(fmt::format("RangePanel{}", QUARTER_NAMES.at(column)));
        auto& duo = panel.AddComponent<SettingsSpinnerController>();
        duo.minSpinner = BuildRangeSpinner(panel, "Min", column, RANGE_MIN_DRUM, palette);
        duo.maxSpinner = BuildRangeSpinner(panel, "Max", column, RANGE_MAX_DRUM, palette);
        panels.at(static_cast<std::size_t>(column)) = duo.SelfRef<SettingsSpinnerController>();
        // A range panel exists only while it is open.
        panel.SetActive(false);
    }
    auto& controller = holder.AddComponent<SettingsController>();
    controller.settingsDuoOne = panels[0];
    controller.settingsDuoTwo = panels[1];
    controller.settingsDuoThree = panels[2];
    controller.settingsDuoFour = panels[3];
    return controller.SelfRef<SettingsController>();
}

void BuildSpinnerScene(platform::Scene& scene, const TamboroColours& palette) {
    SceneObject& root = scene.CreateRoot("SpinnerScene");
    auto& activator = root.AddComponent<SpinnerSceneActivator>();

    SceneObject& eye = root.CreateChild("Camera");
    eye.SetLocalPosition({0.0f, 0.0f, CAMERA_Z});
    auto& camera = eye.AddComponent<platform::Camera>();
    // The drums are turned through the main camera's ray cast.
    camera.SetMain(true);
    activator.canvasCamera = camera.SelfRef<platform::Camera>();

    activator.spinController = BuildPatternSpinners(root);
    activator.bpmController = BuildTempoSpinner(root, palette);
    activator.settingsController = BuildRangePanels(root, palette);
}

} // namespace

void RegisterSpinnerScene(platform::Engine& engine, const AppContext& context) {
    (void)context;
    // Read once: every build of the window draws its number faces in the palette's colours.
    const TamboroColours palette = LoadTamboroColours(ShippedPalettePath());
    engine.RegisterScene(GameWindowNames::SceneName(GameWindow::SpinnerScene),
                         [palette](platform::Scene& scene) { BuildSpinnerScene(scene, palette); });
}

} // namespace tamboro
