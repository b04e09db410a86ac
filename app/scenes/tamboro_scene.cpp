#include "app/scenes/tamboro_scene.h"

#include "app/notation/note_controller.h"
#include "app/scenes/canvas_building.h"
#include "app/scenes/glyph_shapes.h"
#include "app/scenes/hit_feedback_building.h"
#include "app/scenes/play_along_layout.h"
#include "app/scenes/practice_strip_building.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/screens/vertical_bar_controller.h"
#include "app/shell/game_window.h"
#include "app/ui/tamboro_colours.h"
#include "platform/ui.h"

#include <fmt/format.h>

namespace tamboro {
namespace {

using platform::SceneObject;
using namespace layout;
using namespace layout::play;
using art::AddBox;
using art::AddText;
using art::PlaceTopLeft;

constexpr float CAMERA_Z = -10.0f;
/// Drawn before the spinner window's camera, so the tempo drum lies on this background.
constexpr float CAMERA_DEPTH = -1.0f;
constexpr int CANVAS_ORDER = 10;

/// Layout units of the slot row: one slot line every tickSpace units, scaled so that the
/// lines stand under the notation's slots.
constexpr float SLOT_ROW_SCALE = SLOT_PIXELS / TamboroSceneActivator::tickSpace;
/// The counting labels' larger size (16) is drawn at the body size.
constexpr float LABEL_SCALE = 44.0f / (TamboroSceneActivator::LARGE_COUNT_SIZE * SLOT_ROW_SCALE);
constexpr float FLASH_SECONDS = 0.15f;
/// Under the rate label, clear of the tempo drum's faces and above the PRACTICE pill.
constexpr Band QUARTER_TEMPO{146.0f, 44.0f};
constexpr float QUARTER_TEMPO_WIDTH = 216.0f;

float WorldX(float pixelX) {
    return (pixelX - REFERENCE_WIDTH * 0.5f) * WORLD_PER_PIXEL;
}
float WorldY(float pixelY) {
    return (REFERENCE_HEIGHT * 0.5f - pixelY) * WORLD_PER_PIXEL;
}

// The bar's paper plate, with a barline before the first face and a final barline after
// the last one, all behind and beside the faces in the 3D scene.
void BuildPlate(SceneObject& bar, const TamboroColours& colours) {
    SceneObject& plate = bar.CreateChild("Plate");
    plate.SetLocalPosition({0.0f, 0.0f, 0.2f});
    auto& paper = plate.AddComponent<platform::MeshRenderer>();
    paper.SetPlate({.size = glm::vec2(PLATE_WIDTH, PLATE.height) * WORLD_PER_PIXEL,
                    .cornerRadius = GRID * WORLD_PER_PIXEL,
                    .outline = colours.black10,
                    .outlineWidth = 3.0f * WORLD_PER_PIXEL});
    paper.SetColour(colours.white);

    // Barlines in staff spaces of the scaled notation.
    SceneObject& art = bar.CreateChild("Barlines");
    const float space = art::layout::WORLD_PER_SPACE * NOTATION_SCALE;
    art.SetLocalScale(glm::vec3(space));
    art.SetLocalPosition({0.0f, -art::layout::FACE_CENTRE_Y * space, 0.1f});
    const float half = 2.0f * art::layout::PLAY_FACE_WIDTH;
    const float staffHalf = 2.0f + art::layout::STAFF_LINE_THICKNESS / 2;
    platform::Mesh2D lines = art::RectMesh({-half - 0.2f, -staffHalf}, {-half, staffHalf});
    art::Append(lines, art::RectMesh({half, -staffHalf}, {half + 0.2f, staffHalf}));
    art::Append(lines, art::RectMesh({half + 0.5f, -staffHalf}, {half + 1.0f, staffHalf}));
    for (int line = -2; line <= 2; ++line) {
        const auto y = static_cast<float>(line);
        art::Append(lines, art::RectMesh({half, y - art::layout::STAFF_LINE_THICKNESS / 2},
                                         {half + 1.0f, y + art::layout::STAFF_LINE_THICKNESS / 2}));
    }
    auto& ink = art.AddComponent<platform::MeshRenderer>();
    ink.SetMesh(std::move(lines));
    ink.SetColour(colours.black);
}

platform::Ref<NoteController> BuildNotation(SceneObject& root, const TamboroColours& colours) {
    SceneObject& bar = root.CreateChild("Bar");
    // Under the camera, at the depth of the other windows' 3D content.
    bar.SetLocalPosition({WorldX(REFERENCE_WIDTH * 0.5f), WorldY(PLATE.Centre()), -CAMERA_Z});
    BuildPlate(bar, colours);
    SceneObject& notationObject = bar.CreateChild("Notation");
    notationObject.SetLocalScale(glm::vec3(NOTATION_SCALE));
    auto& notation = notationObject.AddComponent<NoteController>();
    for (int quarter = 0; quarter < NoteController::panelCount; ++quarter) {
        SceneObject& anchor = notationObject.CreateChild(fmt::format("Quarter{}", quarter + 1));
        anchor.SetLocalPosition(
            {(static_cast<float>(quarter) - 1.5f) * art::layout::PLAY_FACE_WIDTH_WORLD, 0.0f,
             0.0f});
        notation.noteControllerRoots.push_back(anchor.Self());
    }
    // Drawn by SetupNotes when the player arrives.
    notationObject.SetActive(false);
    return notation.SelfRef<NoteController>();
}

// The label flash: the label turns yellow on a black chip and grows a little, and is back
// within FLASH_SECONDS. The chip is there in full from the flash's first frame, the frame
// of its click.
platform::AnimationClip LabelFlash(const std::vector<platform::Ref<SceneObject>>& labels,
                                   const platform::Ref<SceneObject>& chip,
                                   const TamboroColours& colours) {
    platform::AnimationClip clip{
        std::string(VerticalBarController::FLASH_TRIGGER), FLASH_SECONDS, false, {}};
    const float peak = FLASH_SECONDS * 0.3f;
    clip.tracks.push_back({platform::AnimatedProperty::Opacity,
                           chip,
                           {{0.0f, glm::vec4(1.0f)},
                            {peak * 2.0f, glm::vec4(1.0f)},
                            {FLASH_SECONDS, glm::vec4(0.0f)}}});
    for (const platform::Ref<SceneObject>& label : labels) {
        clip.tracks.push_back({platform::AnimatedProperty::Colour,
                               label,
                               {{0.0f, colours.yellow},
                                {peak * 2.0f, colours.yellow},
                                {FLASH_SECONDS, colours.black}}});
        const glm::vec4 rest(LABEL_SCALE, LABEL_SCALE, 1.0f, 0.0f);
        clip.tracks.push_back({platform::AnimatedProperty::LocalScale,
                               label,
                               {{0.0f, rest}, {peak, rest * 1.15f}, {FLASH_SECONDS, rest}}});
    }
    return clip;
}

platform::Ref<VerticalBarController> BuildSlot(SceneObject& row, int slot,
                                               const TamboroColours& colours) {
    const float x = static_cast<float>(slot) * TamboroSceneActivator::tickSpace;
    const float linesUnits = LINES.height / SLOT_ROW_SCALE;
    const float labelUnits = LABELS.height / SLOT_ROW_SCALE;
    const float gapUnits = (LABELS.top - LINES.top) / SLOT_ROW_SCALE;

    SceneObject& object = row.CreateChild(fmt::format("Slot{}", slot + 1));
    PlaceTopLeft(object, {x, 0.0f}, {1.0f, linesUnits});
    // The slot line itself: a hairline centred on the slot, lighter off the beat.
    SceneObject& mark = object.CreateChild("Line");
    mark.AddComponent<platform::RectTransform>().Stretch({-0.5f, slot % 4 == 0 ? 0.0f : 16.0f},
                                                         {-0.5f, slot % 4 == 0 ? 0.0f : 16.0f});
    AddBox(mark, slot % 4 == 0 ? colours.white : colours.white50);

    const float labelWidth = TamboroSceneActivator::tickSpace;
    SceneObject& chip = object.CreateChild("FlashChip");
    PlaceTopLeft(chip, {0.5f - labelWidth * 0.5f, gapUnits}, {labelWidth, labelUnits});
    AddBox(chip, colours.black, 10.0f)
        .SetColour({colours.black.r, colours.black.g, colours.black.b, 0.0f});

    auto& bar = object.AddComponent<VerticalBarController>();
    std::vector<platform::Ref<SceneObject>> labels;
    for (const bool sticking : {false, true}) {
        SceneObject& labelObject = object.CreateChild(sticking ? "Sticking" : "Count");
        auto& rect = labelObject.AddComponent<platform::RectTransform>();
        rect.Place({0.5f, 1.0f}, glm::vec2(labelWidth, labelUnits) / LABEL_SCALE,
                   {0.0f, -gapUnits - labelUnits * 0.5f}, glm::vec2{0.5f, 0.5f});
        labelObject.SetLocalScale({LABEL_SCALE, LABEL_SCALE, 1.0f});
        auto& label = AddText(labelObject, "", colours.black,
                              {.size = TamboroSceneActivator::LARGE_COUNT_SIZE,
                               .weight = platform::FontWeight::SemiBold});
        (sticking ? bar.stickinglabel : bar.countlabel) = label.SelfRef<platform::Label>();
        labels.push_back(labelObject.Self());
        labelObject.SetActive(!sticking);
    }
    auto& animator = object.AddComponent<platform::Animator>();
    animator.AddClip(LabelFlash(labels, chip.Self(), colours));
    bar.animator = animator.SelfRef<platform::Animator>();
    return bar.SelfRef<VerticalBarController>();
}

void BuildSlotRow(SceneObject& canvas, TamboroSceneActivator& activator,
                  const TamboroColours& colours) {
    SceneObject& strip = canvas.CreateChild("LineStrip");
    PlaceTopLeft(strip, {SCREEN_MARGIN, LINES.top}, {PLATE_WIDTH, LINES.height});
    AddBox(strip, colours.black, GRID);

    SceneObject& row = canvas.CreateChild("SlotRow");
    auto& rect = PlaceTopLeft(
        row, {FIRST_SLOT_X, LINES.top},
        {16.0f * TamboroSceneActivator::tickSpace, (LABELS.Bottom() - LINES.top) / SLOT_ROW_SCALE});
    rect.SetPivot({0.0f, 1.0f});
    row.SetLocalScale({SLOT_ROW_SCALE, SLOT_ROW_SCALE, 1.0f});
    for (int slot = 0; slot < TamboroSceneActivator::SLOT_COUNT; ++slot) {
        activator.verticalLines.push_back(BuildSlot(row, slot, colours));
    }

    // The metronome line: one unit wide, moved by its offsets from the row's left edge;
    // what shows is a bolder yellow bar centred on it.
    SceneObject& line = row.CreateChild("MetronomeLine");
    auto& lineRect = line.AddComponent<platform::RectTransform>();
    lineRect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    lineRect.SetPivot({0.0f, 1.0f});
    lineRect.SetOffsets({0.0f, -LINES.height / SLOT_ROW_SCALE}, {1.0f, 0.0f});
    SceneObject& bar = line.CreateChild("Bar");
    bar.AddComponent<platform::RectTransform>().Stretch({-2.0f, 4.0f}, {-2.0f, 4.0f});
    AddBox(bar, colours.yellow, 2.0f);
    activator.metronomeLine = lineRect.SelfRef<platform::RectTransform>();
}

void BuildTopBar(SceneObject& canvas, TamboroSceneActivator& activator,
                 const TamboroColours& colours) {
    const float buttonTop = TOP_BAR.Centre() - TOUCH_TARGET * 0.5f;
    SceneObject& home = canvas.CreateChild("HomeButton");
    PlaceTopLeft(home, {SCREEN_MARGIN - GRID, buttonTop}, {TOUCH_TARGET, TOUCH_TARGET});
    art::AddIconButton(home, "icons/home.svg", 84.0f, TamboroColour::Black, TamboroColour::Black50);
    home.GetComponent<platform::Button>()->onClick =
        [self = activator.SelfRef<TamboroSceneActivator>()] {
            if (TamboroSceneActivator* screen = self.Get()) {
                screen->HomeHandler();
            }
        };

    SceneObject& settings = canvas.CreateChild("SettingsButton");
    PlaceTopLeft(settings, {REFERENCE_WIDTH - SCREEN_MARGIN + GRID - TOUCH_TARGET, buttonTop},
                 {TOUCH_TARGET, TOUCH_TARGET});
    CustomButton& settingsButton = art::AddIconButton(settings, "icons/settings.svg", 84.0f,
                                                      TamboroColour::Black, TamboroColour::Black50);
    settings.GetComponent<platform::Button>()->onClick =
        [self = activator.SelfRef<TamboroSceneActivator>(),
         sender = settingsButton.SelfRef<CustomButton>()] {
            if (TamboroSceneActivator* screen = self.Get()) {
                screen->SettingsHandler(sender.Get());
            }
        };

    // The note that clicks ("♪ =") before the tempo drum of the spinner window, the rate
    // after it, and under the rate the quarter-note tempo when another note clicks.
    const float drumLeft = (REFERENCE_WIDTH - TEMPO_FACE_WIDTH) * 0.5f;
    SceneObject& note = canvas.CreateChild("TempoNote");
    PlaceTopLeft(note, {drumLeft - GRID - 168.0f, TOP_BAR.top}, {168.0f, TOP_BAR.height});
    activator.clickNoteLabel = AddText(note, "\u2669 =", colours.black,
                                       {.size = 56.0f,
                                        .weight = platform::FontWeight::SemiBold,
                                        .align = platform::HorizontalAlignment::Right})
                                   .SelfRef<platform::Label>();

    const float rateLeft = drumLeft + TEMPO_FACE_WIDTH + GRID;
    SceneObject& rate = canvas.CreateChild("RateLabel");
    PlaceTopLeft(rate, {rateLeft, TOP_BAR.top}, {168.0f, TOP_BAR.height});
    activator.bpmRateLabel = AddText(rate, "1/4", colours.black,
                                     {.size = 56.0f,
                                      .weight = platform::FontWeight::Bold,
                                      .align = platform::HorizontalAlignment::Left})
                                 .SelfRef<platform::Label>();

    SceneObject& quarter = canvas.CreateChild("QuarterTempo");
    PlaceTopLeft(quarter, {rateLeft, QUARTER_TEMPO.top},
                 {QUARTER_TEMPO_WIDTH, QUARTER_TEMPO.height});
    activator.quarterTempoLabel = AddText(quarter, "", colours.black,
                                          {.size = 34.0f,
                                           .weight = platform::FontWeight::Medium,
                                           .align = platform::HorizontalAlignment::Left})
                                      .SelfRef<platform::Label>();
}

void BuildPlayButton(SceneObject& canvas, TamboroSceneActivator& activator) {
    SceneObject& play = canvas.CreateChild("PlayButton");
    PlaceTopLeft(play, {(REFERENCE_WIDTH - PLAY_SIZE) * 0.5f, PLAY_ROW.top},
                 {PLAY_SIZE, PLAY_SIZE});
    auto& disc = play.AddComponent<platform::SpriteImage>();
    disc.SetCornerRadius(platform::SpriteImage::kPill);
    auto& button = play.AddComponent<platform::Button>();
    button.colours.fadeDuration = 0.0f;
    SceneObject& iconObject = play.CreateChild("Icon");
    iconObject.AddComponent<platform::RectTransform>().Place({0.5f, 0.5f}, {120.0f, 120.0f});
    auto& icon = iconObject.AddComponent<platform::SpriteImage>();
    icon.SetSprite({"icons/play.svg"});
    icon.SetRaycastTarget(false);
    auto& custom = play.AddComponent<CustomButton>();
    custom.isSelectable = true;
    custom.iconImage = icon.SelfRef<platform::SpriteImage>();
    custom.alternateIcon = {"icons/stop.svg"};
    custom.backgroundImage = disc.SelfRef<platform::SpriteImage>();
    custom.primaryBackgroundColour = TamboroColour::Yellow;
    custom.primaryHighlightedBackgroundColour = TamboroColour::Yellow;
    custom.primaryIconColour = TamboroColour::Black;
    custom.primaryHighlightedIconColour = TamboroColour::Black;
    custom.secondaryBackgroundColour = TamboroColour::Black;
    custom.secondaryHighlightedBackgroundColour = TamboroColour::Black;
    custom.secondaryIconColour = TamboroColour::Yellow;
    custom.secondaryHighlightedIconColour = TamboroColour::Yellow;
    button.onClick = [self = activator.SelfRef<TamboroSceneActivator>()] {
        if (TamboroSceneActivator* screen = self.Get()) {
            screen->PlayHandler();
        }
    };
    activator.playButton = custom.SelfRef<CustomButton>();
}

// A black pill that says "EXPORT", and under it the line the export leaves.
void BuildExportButton(SceneObject& canvas, TamboroSceneActivator& activator,
                       const TamboroColours& colours) {
    SceneObject& pill = canvas.CreateChild("ExportButton");
    PlaceTopLeft(pill, {(REFERENCE_WIDTH - EXPORT_WIDTH) * 0.5f, EXPORT_ROW.top},
                 {EXPORT_WIDTH, EXPORT_ROW.height});
    AddBox(pill, colours.black, platform::SpriteImage::kPill).SetRaycastTarget(true);
    SceneObject& caption = pill.CreateChild("Caption");
    caption.AddComponent<platform::RectTransform>().Stretch({0.0f, 0.0f}, {0.0f, 0.0f});
    AddText(caption, "EXPORT", colours.yellow,
            {.size = 56.0f, .weight = platform::FontWeight::Bold});
    auto& button = pill.AddComponent<platform::Button>();
    button.onClick = [self = activator.SelfRef<TamboroSceneActivator>()] {
        if (TamboroSceneActivator* screen = self.Get()) {
            screen->ExportHandler();
        }
    };
    activator.exportButton = button.SelfRef<platform::Button>();

    SceneObject& note = canvas.CreateChild("ExportNote");
    PlaceTopLeft(note, {SCREEN_MARGIN, EXPORT_NOTE.top}, {PLATE_WIDTH, EXPORT_NOTE.height});
    activator.exportNote =
        AddText(note, "", colours.black, {.size = 34.0f, .wraps = true}).SelfRef<platform::Label>();
}

void BuildTamboroScene(platform::Scene& scene, const TamboroColours& colours,
                       BarExporter* exporter) {
    SceneObject& root = scene.CreateRoot("TamboroScene");
    auto& activator = root.AddComponent<TamboroSceneActivator>();

    SceneObject& eye = root.CreateChild("Camera");
    eye.SetLocalPosition({0.0f, 0.0f, CAMERA_Z});
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.SetDepth(CAMERA_DEPTH);
    camera.SetBackground(colours.lightYellow);
    activator.canvasCamera = camera.SelfRef<platform::Camera>();
    // The bar belongs to the camera's view, so it shows and hides with the window.
    activator.noteController = BuildNotation(eye, colours);

    SceneObject& canvasObject = root.CreateChild("Canvas");
    auto& canvas = canvasObject.AddComponent<platform::Canvas>();
    canvas.SetSortingOrder(CANVAS_ORDER);
    activator.canvasRoot = canvas.SelfRef<platform::Canvas>();
    BuildTopBar(canvasObject, activator, colours);
    BuildSlotRow(canvasObject, activator, colours);
    BuildPlayButton(canvasObject, activator);
    BuildPracticeStrip(canvasObject, colours);
    BuildHitFeedback(canvasObject, colours);
    if (exporter != nullptr) {
        activator.exporter = exporter;
        BuildExportButton(canvasObject, activator, colours);
    }
}

} // namespace

void RegisterTamboroScene(platform::Engine& engine, const AppContext& context) {
    engine.RegisterScene(GameWindowNames::SceneName(GameWindow::TamboroScene),
                         [colours = LoadTamboroColours(ShippedPalettePath()),
                          exporter = context.exporter](platform::Scene& scene) {
                             BuildTamboroScene(scene, colours, exporter);
                         });
}

} // namespace tamboro
