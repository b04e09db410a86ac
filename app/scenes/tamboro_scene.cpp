#include "app/scenes/tamboro_scene.h"

#include "app/notation/note_controller.h"
#include "app/scenes/button_looks.h"
#include "app/scenes/canvas_building.h"
#include "app/scenes/glyph_shapes.h"
#include "app/scenes/hit_feedback_building.h"
#include "app/scenes/play_along_layout.h"
#include "app/scenes/practice_strip_building.h"
#include "app/screens/playhead_controller.h"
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

// BuildNotation puts the bar at -CAMERA_Z under the camera, so the two cancel and the faces lie at
// world z = 0.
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
/// The flash chip behind a counting label.
constexpr float CHIP_PIXELS = 60.0f;
/// The tempo readout's captions right of the drum: the rate, and under it the quarter-note
/// tempo when another note clicks.
constexpr Band RATE_CAPTION{TOP_BAR.top + 28.0f, 56.0f};
constexpr Band QUARTER_TEMPO{RATE_CAPTION.Bottom(), 56.0f};
constexpr float CAPTION_WIDTH = 240.0f;

// The middle of the reference width maps to world x = 0.
float WorldX(float pixelX) {
    return (pixelX - REFERENCE_WIDTH * 0.5f) * WORLD_PER_PIXEL;
}
// Flips the axis as well: pixels grow downwards and world y upwards, so pixel 0 maps to plus half
// the reference height.
float WorldY(float pixelY) {
    return (REFERENCE_HEIGHT * 0.5f - pixelY) * WORLD_PER_PIXEL;
}

// The offset of pixel (x, y) from the middle of the plate, in world units.
glm::vec3 FromPlateCentre(float pixelX, float pixelY, float z) {
    return {(pixelX - REFERENCE_WIDTH * 0.5f) * WORLD_PER_PIXEL,
            (PLATE.Centre() - pixelY) * WORLD_PER_PIXEL, z};
}

/// World units per staff space of the scaled notation.
constexpr float WORLD_PER_SCALED_SPACE = art::layout::WORLD_PER_SPACE * NOTATION_SCALE;
/// The right edge of a system's second face, in spaces from the staff's left end.
constexpr float NOTES_RIGHT = NOTES_LEFT + 2.0f * art::layout::PLAY_FACE_WIDTH;
constexpr float REPEAT_SPAN = REPEAT_THICK + REPEAT_GAP + REPEAT_THIN;
/// Where the staff ends: after the end repeat's thick line.
constexpr float STAFF_RIGHT =
    NOTES_RIGHT + REPEAT_DOTS + REPEAT_DOT_RADIUS + REPEAT_GAP + REPEAT_SPAN;
static_assert(STAFF_RIGHT <= SYSTEM_SPACES);

// A line across the staff from x = `left` to `right` staff spaces.
platform::Mesh2D StaffHighLine(float left, float right) {
    const float half = 2.0f + art::layout::STAFF_LINE_THICKNESS / 2;
    return art::RectMesh({left, -half}, {right, half});
}

// The two dots of a repeat in the second and third spaces, centred on x.
platform::Mesh2D RepeatDots(float x) {
    platform::Mesh2D dots = art::EllipseMesh({x, 0.5f}, glm::vec2(REPEAT_DOT_RADIUS), 0.0f, 20);
    art::Append(dots, art::EllipseMesh({x, -0.5f}, glm::vec2(REPEAT_DOT_RADIUS), 0.0f, 20));
    return dots;
}

// A staff's furniture outside its faces: the staff lines before and after them, the
// percussion clef, and on the first system the 4/4 and the start repeat, on the last one
// the end repeat (the bar loops). The lines are snapped to whole pixels.
void BuildSystemFurniture(SceneObject& bar, int system, const TamboroColours& colours) {
    SceneObject& art = bar.CreateChild(fmt::format("System{}", system + 1));
    art.SetLocalScale(glm::vec3(WORLD_PER_SCALED_SPACE));
    art.SetLocalPosition(FromPlateCentre(STAFF_LEFT, SystemMiddleY(system), 0.1f));

    platform::Mesh2D lines;
    for (int line = -2; line <= 2; ++line) {
        const float y = static_cast<float>(line);
        const float half = art::layout::STAFF_LINE_THICKNESS / 2;
        art::Append(lines, art::RectMesh({0.0f, y - half}, {NOTES_LEFT, y + half}));
        art::Append(lines, art::RectMesh({NOTES_RIGHT, y - half}, {STAFF_RIGHT, y + half}));
    }
    const float secondBar = CLEF_LEFT + CLEF_BAR_WIDTH + CLEF_BAR_GAP;
    art::Append(lines, art::RectMesh({CLEF_LEFT, -CLEF_HALF_HEIGHT},
                                     {CLEF_LEFT + CLEF_BAR_WIDTH, CLEF_HALF_HEIGHT}));
    art::Append(lines, art::RectMesh({secondBar, -CLEF_HALF_HEIGHT},
                                     {secondBar + CLEF_BAR_WIDTH, CLEF_HALF_HEIGHT}));
    platform::Mesh2D dots;
    if (system == 0) {
        art::Append(lines, StaffHighLine(REPEAT_LEFT, REPEAT_LEFT + REPEAT_THICK));
        const float thin = REPEAT_LEFT + REPEAT_THICK + REPEAT_GAP;
        art::Append(lines, StaffHighLine(thin, thin + REPEAT_THIN));
        dots = RepeatDots(thin + REPEAT_THIN + REPEAT_DOTS);
    }
    if (system == SYSTEMS - 1) {
        const float thin = NOTES_RIGHT + REPEAT_DOTS + REPEAT_DOT_RADIUS;
        dots = RepeatDots(NOTES_RIGHT + REPEAT_DOTS * 0.5f + REPEAT_DOT_RADIUS * 0.5f);
        art::Append(lines, StaffHighLine(thin, thin + REPEAT_THIN));
        art::Append(lines, StaffHighLine(thin + REPEAT_THIN + REPEAT_GAP, STAFF_RIGHT));
    }
    auto& ink = art.AddComponent<platform::MeshRenderer>();
    ink.SetMesh(std::move(lines));
    ink.SetColour(colours.black);
    ink.SetPixelSnap(true);

    SceneObject& dotObject = art.CreateChild("RepeatDots");
    auto& dotInk = dotObject.AddComponent<platform::MeshRenderer>();
    dotInk.SetMesh(std::move(dots));
    dotInk.SetColour(colours.black);

    if (system == 0) {
        for (const float y : {1.0f, -1.0f}) {
            SceneObject& digit = art.CreateChild(y > 0.0f ? "TimeTop" : "TimeBottom");
            digit.SetLocalPosition({TIME_CENTRE, y, 0.0f});
            auto& text = digit.AddComponent<platform::TextMesh>();
            text.SetText("4");
            text.SetFontSize(TIME_DIGIT_SIZE * 1.25f);
            text.SetBold(true);
            text.SetColour(colours.black);
        }
    }
}

// The bar's paper plate behind both systems, and each system's furniture.
void BuildPlate(SceneObject& bar, const TamboroColours& colours) {
    SceneObject& plate = bar.CreateChild("Plate");
    plate.SetLocalPosition({0.0f, 0.0f, 0.2f});
    auto& paper = plate.AddComponent<platform::MeshRenderer>();
    paper.SetPlate({.size = glm::vec2(PLATE_WIDTH, PLATE.height) * WORLD_PER_PIXEL,
                    .cornerRadius = GRID * WORLD_PER_PIXEL,
                    .outline = colours.black10,
                    .outlineWidth = 3.0f * WORLD_PER_PIXEL});
    paper.SetColour(colours.white);
    for (int system = 0; system < SYSTEMS; ++system) {
        BuildSystemFurniture(bar, system, colours);
    }
}

// The playhead: a yellow60 column behind the notes of the slot that clicks, from above the
// hi-hat's stems to below the lower beams, narrower than a slot's flash so the flash shows
// round it.
void BuildPlayhead(SceneObject& bar, TamboroSceneActivator& activator,
                   const TamboroColours& colours) {
    SceneObject& holder = bar.CreateChild("Playhead");
    SceneObject& column = holder.CreateChild("Column");
    const float half = art::layout::PLAY_SLOT_WIDTH * 0.3f * WORLD_PER_SCALED_SPACE;
    auto& fill = column.AddComponent<platform::MeshRenderer>();
    fill.SetMesh(art::RectMesh({-half, -NOTES_BELOW * WORLD_PER_SCALED_SPACE},
                               {half, NOTES_ABOVE * WORLD_PER_SCALED_SPACE}));
    fill.SetColour(colours.yellow60);
    column.SetActive(false);
    auto& playhead = holder.AddComponent<PlayheadController>();
    playhead.column = column.Self();
    playhead.unitsPerSlot = TamboroSceneActivator::tickSpace;
    playhead.placeOfSlot = [](int slot) {
        return FromPlateCentre(SlotCentreX(slot), SystemMiddleY(SystemOfSlot(slot)), 0.05f);
    };
    activator.playhead = playhead.SelfRef<PlayheadController>();
}

platform::Ref<NoteController> BuildNotation(SceneObject& root, TamboroSceneActivator& activator,
                                            const TamboroColours& colours) {
    SceneObject& bar = root.CreateChild("Bar");
    // Under the camera, at the depth of the other windows' 3D content.
    bar.SetLocalPosition({WorldX(REFERENCE_WIDTH * 0.5f), WorldY(PLATE.Centre()), -CAMERA_Z});
    BuildPlate(bar, colours);
    BuildPlayhead(bar, activator, colours);
    SceneObject& notationObject = bar.CreateChild("Notation");
    notationObject.SetLocalScale(glm::vec3(NOTATION_SCALE));
    auto& notation = notationObject.AddComponent<NoteController>();
    // A swung variation's swing mark stands over the clef and the 4/4, clear of the notes
    // and their marks.
    notation.showsSwingMark = true;
    notation.swingMarkPlace =
        glm::vec2{-art::layout::PLAY_FACE_WIDTH / 2.0f - NOTES_LEFT + CLEF_LEFT, SWING_MARK_Y};
    const float facePixels = art::layout::PLAY_FACE_WIDTH * SPACE_PIXELS;
    for (int quarter = 0; quarter < NoteController::panelCount; ++quarter) {
        SceneObject& anchor = notationObject.CreateChild(fmt::format("Quarter{}", quarter + 1));
        const int system = quarter / 2;
        const float centreX = STAFF_LEFT + NOTES_LEFT * SPACE_PIXELS +
                              (static_cast<float>(quarter % 2) + 0.5f) * facePixels;
        // A face's middle staff line stands FACE_CENTRE_Y spaces below its origin.
        const glm::vec3 middle = FromPlateCentre(centreX, SystemMiddleY(system), 0.0f);
        anchor.SetLocalPosition(
            glm::vec3(middle.x, middle.y, 0.0f) / NOTATION_SCALE +
            glm::vec3(0.0f, art::layout::FACE_CENTRE_Y * art::layout::WORLD_PER_SPACE, 0.0f));
        notation.noteControllerRoots.push_back(anchor.Self());
    }
    // Drawn by SetupNotes when the player arrives.
    notationObject.SetActive(false);
    return notation.SelfRef<NoteController>();
}

// The label flash: the label turns yellow on a black chip and grows a little, and is back
// within FLASH_SECONDS. The chip is there in full from the flash's first frame, the frame
// of its click. On the way back the label turns black in one step as the chip drops to half
// its strength and then fades: yellow on a chip of 55 to 70 % black, or black on one of
// more than half, would be under 4.5:1, so neither is ever drawn.
constexpr float CHIP_AFTER_STEP = 0.5f;
constexpr float STEP_SECONDS = 0.001f;

platform::AnimationClip LabelFlash(const std::vector<platform::Ref<SceneObject>>& labels,
                                   const platform::Ref<SceneObject>& chip,
                                   const TamboroColours& colours) {
    platform::AnimationClip clip{
        std::string(VerticalBarController::FLASH_TRIGGER), FLASH_SECONDS, false, {}};
    const float peak = FLASH_SECONDS * 0.3f;
    const float step = peak * 2.0f;
    clip.tracks.push_back({platform::AnimatedProperty::Opacity,
                           chip,
                           {{0.0f, glm::vec4(1.0f)},
                            {step, glm::vec4(1.0f)},
                            {step + STEP_SECONDS, glm::vec4(CHIP_AFTER_STEP)},
                            {FLASH_SECONDS, glm::vec4(0.0f)}}});
    for (const platform::Ref<SceneObject>& label : labels) {
        clip.tracks.push_back({platform::AnimatedProperty::Colour,
                               label,
                               {{0.0f, colours.yellow},
                                {step, colours.yellow},
                                {step + STEP_SECONDS, colours.black},
                                {FLASH_SECONDS, colours.black}}});
        const glm::vec4 rest(LABEL_SCALE, LABEL_SCALE, 1.0f, 0.0f);
        clip.tracks.push_back({platform::AnimatedProperty::LocalScale,
                               label,
                               {{0.0f, rest}, {peak, rest * 1.15f}, {FLASH_SECONDS, rest}}});
    }
    return clip;
}

platform::Ref<VerticalBarController> BuildSlot(SceneObject& row, int slot, int column,
                                               const TamboroColours& colours) {
    const float x = static_cast<float>(column) * TamboroSceneActivator::tickSpace;
    const float labelUnits = LABELS_HEIGHT / SLOT_ROW_SCALE;

    SceneObject& object = row.CreateChild(fmt::format("Slot{}", slot + 1));
    PlaceTopLeft(object, {x, 0.0f}, {1.0f, labelUnits});

    const float labelWidth = TamboroSceneActivator::tickSpace;
    const float chipWidth = CHIP_PIXELS / SLOT_ROW_SCALE;
    SceneObject& chip = object.CreateChild("FlashChip");
    PlaceTopLeft(chip, {0.5f - chipWidth * 0.5f, 0.0f}, {chipWidth, labelUnits});
    AddBox(chip, colours.black, 10.0f)
        .SetColour({colours.black.r, colours.black.g, colours.black.b, 0.0f});

    auto& bar = object.AddComponent<VerticalBarController>();
    std::vector<platform::Ref<SceneObject>> labels;
    for (const bool sticking : {false, true}) {
        SceneObject& labelObject = object.CreateChild(sticking ? "Sticking" : "Count");
        auto& rect = labelObject.AddComponent<platform::RectTransform>();
        rect.Place({0.5f, 1.0f}, glm::vec2(labelWidth, labelUnits) / LABEL_SCALE,
                   {0.0f, -labelUnits * 0.5f}, glm::vec2{0.5f, 0.5f});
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

// The counting labels under each system's notes, eight a system, on the plate. The
// metronome line is placed by the screen in the first row's units, one slot every tickSpace
// across the whole bar; what the player sees of it is the playhead in the notation.
void BuildCountRows(SceneObject& canvas, TamboroSceneActivator& activator,
                    const TamboroColours& colours) {
    const float rowWidth = SLOTS_PER_SYSTEM * TamboroSceneActivator::tickSpace;
    SceneObject* firstRow = nullptr;
    for (int system = 0; system < SYSTEMS; ++system) {
        SceneObject& row = canvas.CreateChild(fmt::format("CountRow{}", system + 1));
        auto& rect =
            PlaceTopLeft(row, {SlotCentreX(system * SLOTS_PER_SYSTEM), CountRow(system).top},
                         {rowWidth, LABELS_HEIGHT / SLOT_ROW_SCALE});
        rect.SetPivot({0.0f, 1.0f});
        row.SetLocalScale({SLOT_ROW_SCALE, SLOT_ROW_SCALE, 1.0f});
        for (int column = 0; column < SLOTS_PER_SYSTEM; ++column) {
            activator.verticalLines.push_back(
                BuildSlot(row, system * SLOTS_PER_SYSTEM + column, column, colours));
        }
        if (firstRow == nullptr) {
            firstRow = &row;
        }
    }

    SceneObject& line = firstRow->CreateChild("MetronomeLine");
    auto& lineRect = line.AddComponent<platform::RectTransform>();
    lineRect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    lineRect.SetPivot({0.0f, 1.0f});
    lineRect.SetOffsets({0.0f, -LABELS_HEIGHT / SLOT_ROW_SCALE}, {1.0f, 0.0f});
    activator.metronomeLine = lineRect.SelfRef<platform::RectTransform>();
}

void BuildTopBar(SceneObject& canvas, TamboroSceneActivator& activator,
                 const TamboroColours& colours) {
    const float buttonTop = TOP_BAR.Centre() - TOUCH_TARGET * 0.5f;
    SceneObject& home = canvas.CreateChild("HomeButton");
    PlaceTopLeft(home, {HOME_BUTTON_LEFT, buttonTop}, {TOUCH_TARGET, TOUCH_TARGET});
    art::AddIconButton(home, "icons/home.svg", 84.0f, TamboroColour::Black, TamboroColour::Black50);
    home.GetComponent<platform::Button>()->onClick =
        [self = activator.SelfRef<TamboroSceneActivator>()] {
            if (TamboroSceneActivator* screen = self.Get()) {
                screen->HomeHandler();
            }
        };

    SceneObject& settings = canvas.CreateChild("SettingsButton");
    PlaceTopLeft(settings, {play::SETTINGS_BUTTON_LEFT, buttonTop}, {TOUCH_TARGET, TOUCH_TARGET});
    CustomButton& settingsButton = art::AddIconButton(settings, "icons/settings.svg", 84.0f,
                                                      TamboroColour::Black, TamboroColour::Black50);
    settings.GetComponent<platform::Button>()->onClick =
        [self = activator.SelfRef<TamboroSceneActivator>(),
         sender = settingsButton.SelfRef<CustomButton>()] {
            if (TamboroSceneActivator* screen = self.Get()) {
                screen->SettingsHandler(sender.Get());
            }
        };

    // One readout: the note that clicks ("♪ =") large before the tempo drum of the spinner
    // window, its number; right of the drum, small, the rate and the quarter-note tempo when
    // another note clicks.
    const float drumLeft = (REFERENCE_WIDTH - TEMPO_FACE_WIDTH) * 0.5f;
    SceneObject& note = canvas.CreateChild("TempoNote");
    PlaceTopLeft(note, {drumLeft - GRID - 168.0f, TOP_BAR.top}, {168.0f, TOP_BAR.height});
    activator.clickNoteLabel = AddText(note, "\u2669 =", colours.black,
                                       {.size = 72.0f,
                                        .weight = platform::FontWeight::SemiBold,
                                        .align = platform::HorizontalAlignment::Right})
                                   .SelfRef<platform::Label>();

    const float rateLeft = drumLeft + TEMPO_FACE_WIDTH + GRID;
    SceneObject& rate = canvas.CreateChild("RateLabel");
    PlaceTopLeft(rate, {rateLeft, RATE_CAPTION.top}, {CAPTION_WIDTH, RATE_CAPTION.height});
    activator.bpmRateLabel = AddText(rate, "1/4", colours.black,
                                     {.size = 40.0f,
                                      .weight = platform::FontWeight::SemiBold,
                                      .align = platform::HorizontalAlignment::Left})
                                 .SelfRef<platform::Label>();

    SceneObject& quarter = canvas.CreateChild("QuarterTempo");
    PlaceTopLeft(quarter, {rateLeft, QUARTER_TEMPO.top}, {CAPTION_WIDTH, QUARTER_TEMPO.height});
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
    ApplyLook(custom, art::looks::PLAY_DISC);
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
    AddText(caption, "EXPORT", colours.white,
            {.size = SECONDARY_LABEL_SIZE, .weight = platform::FontWeight::Bold})
        .SetLetterSpacing(BUTTON_TRACKING);
    auto& button = pill.AddComponent<platform::Button>();
    button.onClick = [self = activator.SelfRef<TamboroSceneActivator>()] {
        if (TamboroSceneActivator* screen = self.Get()) {
            screen->ExportHandler();
        }
    };
    activator.exportButton = button.SelfRef<platform::Button>();

    // A toast inside the margins, hidden until an export says something.
    SceneObject& toast = canvas.CreateChild("ExportToast");
    PlaceTopLeft(toast, {SCREEN_MARGIN, EXPORT_NOTE.top}, {PLATE_WIDTH, EXPORT_NOTE.height});
    AddBox(toast, colours.black, GRID);
    SceneObject& note = toast.CreateChild("ExportNote");
    note.AddComponent<platform::RectTransform>().Stretch({GRID, 0.0f}, {GRID, 0.0f});
    activator.exportNote =
        AddText(note, "", colours.white, {.size = 34.0f, .wraps = true}).SelfRef<platform::Label>();
    activator.exportNoteWidth = PLATE_WIDTH - 2.0f * GRID;
    toast.SetActive(false);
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
    activator.noteController = BuildNotation(eye, activator, colours);

    SceneObject& canvasObject = root.CreateChild("Canvas");
    auto& canvas = canvasObject.AddComponent<platform::Canvas>();
    canvas.SetSortingOrder(CANVAS_ORDER);
    activator.canvasRoot = canvas.SelfRef<platform::Canvas>();
    BuildTopBar(canvasObject, activator, colours);
    BuildCountRows(canvasObject, activator, colours);
    if (PlayheadController* playhead = activator.playhead.Get()) {
        playhead->metronomeLine = activator.metronomeLine;
    }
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
    // The palette is loaded once, at registration, and the closure keeps the colours for every
    // later build of the scene. Of the context only the exporter pointer is kept, so the context
    // may go away but the exporter must live as long as the scene can be built or used.
    engine.RegisterScene(GameWindowNames::SceneName(GameWindow::TamboroScene),
                         [colours = LoadTamboroColours(ShippedPalettePath()),
                          exporter = context.exporter](platform::Scene& scene) {
                             BuildTamboroScene(scene, colours, exporter);
                         });
}

} // namespace tamboro
