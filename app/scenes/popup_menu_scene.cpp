/*
 * Builds the popup menu scene: a canvas with the settings, help, pack, practice and view popups
 * under one state machine, and a preview renderer beside the canvas. BuildPopup makes the common
 * frame and returns pointers to its parts; each popup's own function then adds rows and
 * controllers. PopupMenuActivator ties them together: it receives the popup states and the
 * controllers that others need, and the click handlers look it up through Instance. The chooser's
 * list can so pass a variation on to the view popup, which asks the activator for its picture.
 */
#include "app/scenes/popup_menu_scene.h"

#include "app/notation/preview_renderer_controller.h"
#include "app/scenes/canvas_building.h"
#include "app/scenes/main_screen_layout.h"
#include "app/scenes/pack_chooser_templates.h"
#include "app/scenes/practice_popup_building.h"
#include "app/scenes/practice_section_building.h"
#include "app/scenes/preview_scene.h"
#include "app/screens/help_popup_controller.h"
#include "app/screens/main_scene_activator.h"
#include "app/screens/pack_list_controller.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/popup_state.h"
#include "app/screens/practice_popup_controller.h"
#include "app/screens/practice_section_manager.h"
#include "app/screens/settings_panel_manager.h"
#include "app/screens/view_it_controller.h"
#include "app/shell/game_window.h"
#include "app/ui/tamboro_colours.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"

#include <array>
#include <cmath>
#include <fmt/format.h>

namespace tamboro {
namespace {

using platform::SceneObject;
using namespace layout;
using art::AddBox;
using art::AddText;
using art::PlaceTopLeft;

/// Over every other window.
constexpr int CANVAS_ORDER = 100;
constexpr float PANEL_CORNER = 48.0f;
constexpr float TITLE_ROW = 144.0f;
constexpr float ROW_HEIGHT = TOUCH_TARGET;
// The width between the two side margins. The rows' stack in BuildPopup is padded by the same
// SCREEN_MARGIN, so the two have to change together.
constexpr float CONTENT_WIDTH = REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN;
// On a reference height of 1920 this leaves 216 units above the sheet, which is the value HELP_TOP
// then takes.
constexpr float SETTINGS_HEIGHT = 1704.0f;
/// The side panels start where the settings sheet does, under the top bar, so the title
/// and tempo above stay whole under the backdrop.
constexpr float HELP_TOP = REFERENCE_HEIGHT - SETTINGS_HEIGHT;
// Stops the build if the top bar grows down into the area that the panels cover.
static_assert(HELP_TOP >= TOP_BAR.Bottom());
// The two text sizes also go into ParagraphHeight, so changing one changes the row heights of the
// help text.
constexpr float BODY_SIZE = 44.0f;
constexpr float HEADING_SIZE = 56.0f;

// Plain pointers into the tree that was just built, meant for use while building. Whatever is kept
// longer, in a controller or a lambda, is taken as a Ref through SelfRef or Self.
struct Popup {
    PopupState* state = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* content = nullptr; // the scroll view's rows
    platform::ScrollView* scroll = nullptr;
    SceneObject* close = nullptr;    // the close control
    SceneObject* backdrop = nullptr; // the shade whose tap closes the popup
};

platform::Ref<PopupState> Dismisser(PopupState& state) {
    return state.SelfRef<PopupState>();
}

// Assigns onClick, so a later assignment would replace the dismissal; BuildPack and BuildView add
// their handlers with AddClickListener for that reason. The object must already carry a platform
// Button.
void OnClick(SceneObject& object, platform::Ref<PopupState> state) {
    object.GetComponent<platform::Button>()->onClick = [state] {
        if (PopupState* popup = state.Get()) {
            popup->DismissPopup();
        }
    };
}

// The black50 backdrop over the screen; a tap on it closes the popup.
SceneObject& AddBackdrop(SceneObject& stateObject, PopupState& state,
                         const TamboroColours& colours) {
    SceneObject& backdrop = stateObject.CreateChild("Backdrop");
    backdrop.AddComponent<platform::RectTransform>().Stretch();
    auto& shade = backdrop.AddComponent<platform::SpriteImage>();
    shade.SetColour(colours.black50);
    auto& button = backdrop.AddComponent<platform::Button>();
    // Highlighted, pressed and selected all take the normal colour and the fade takes no time, so
    // the shade keeps its tint when it is tapped.
    button.colours = {};
    button.colours.fadeDuration = 0.0f;
    button.colours.highlighted = button.colours.normal;
    button.colours.pressed = button.colours.normal;
    button.colours.selected = button.colours.normal;
    OnClick(backdrop, Dismisser(state));
    return backdrop;
}

// A title row (title left, close × right) and a scroll view of rows below it.
// `size` may reach past the screen's edge (so only the corners on screen show rounded);
// `visibleWidth` is the part of it on screen, which holds the title row and the rows.
Popup BuildPopup(SceneObject& machine, const std::string& name, PopupAnimationType type,
                 const TamboroColours& colours, const glm::vec4& ink, const glm::vec4& paper,
                 const std::string& title, glm::vec2 topLeft, glm::vec2 size, float visibleWidth) {
    // The popup's own object fills the screen and holds both backdrop and panel, so its opacity
    // group covers the two together.
    SceneObject& stateObject = machine.CreateChild(name);
    stateObject.AddComponent<platform::RectTransform>().Stretch();
    auto& group = stateObject.AddComponent<platform::OpacityGroup>();
    auto& state = stateObject.AddComponent<PopupState>();
    state.animationType = type;
    state.isDoubleClickDismissable = true;
    state.canvasGroup = group.SelfRef<platform::OpacityGroup>();
    SceneObject& backdrop = AddBackdrop(stateObject, state, colours);

    SceneObject& panel = stateObject.CreateChild("Panel");
    PlaceTopLeft(panel, topLeft, size);
    auto& plate = AddBox(panel, paper, PANEL_CORNER);
    plate.SetRaycastTarget(true); // taps on the panel do not reach the backdrop
    // Tells the state which object is the panel, as distinct from the backdrop next to it.
    state.popup = panel.Self();

    SceneObject& heading = panel.CreateChild("Title");
    PlaceTopLeft(heading, {SCREEN_MARGIN, GRID},
                 {visibleWidth - 2.0f * SCREEN_MARGIN - TOUCH_TARGET, TITLE_ROW});
    // The ink colour counts for a Fade popup only. Titles of the other kinds are yellow whatever
    // is passed, which is why Help and Practice can pass black for both ink and paper.
    AddText(heading, title, type == PopupAnimationType::Fade ? ink : colours.yellow,
            {.size = 72.0f,
             .weight = platform::FontWeight::SemiBold,
             .align = platform::HorizontalAlignment::Left});

    SceneObject& close = panel.CreateChild("Close");
    // The title's box ends at visibleWidth - SCREEN_MARGIN - TOUCH_TARGET and this control starts
    // one GRID further right, so they do not overlap. Its right edge reaches one GRID into the
    // margin.
    PlaceTopLeft(close, {visibleWidth - SCREEN_MARGIN - TOUCH_TARGET + GRID, GRID},
                 {TOUCH_TARGET, TOUCH_TARGET});
    // An exact comparison of colours: black paper gets a white cross, any other paper a black one.
    const TamboroColour closeColour =
        paper == colours.black ? TamboroColour::White : TamboroColour::Black;
    art::AddIconButton(close, "icons/close.svg", 72.0f, closeColour, TamboroColour::Yellow);
    OnClick(close, Dismisser(state));

    SceneObject& viewport = panel.CreateChild("Scroll");
    // Takes the height left under the title row, less one GRID at the bottom. Using visibleWidth
    // keeps the rows on screen when the panel itself is wider, as it is for Help and Practice.
    platform::RectTransform& viewportRect = PlaceTopLeft(
        viewport, {0.0f, GRID + TITLE_ROW}, {visibleWidth, size.y - GRID - TITLE_ROW - GRID});
    // The image is fully clear: it draws nothing but gives the scroll view a surface to touch
    // between the rows.
    viewport.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
    auto& scroll = viewport.AddComponent<platform::ScrollView>();
    SceneObject& rows = viewport.CreateChild("Rows");
    auto& rowsRect = rows.AddComponent<platform::RectTransform>();
    // The rows hang from the viewport's top edge and start with no height. The stack's fitContent
    // supplies it, so the content grows downwards and the first row stays at the top.
    rowsRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rowsRect.SetPivot({0.5f, 1.0f});
    rowsRect.SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
    auto& stack = rows.AddComponent<platform::StackLayout>();
    stack.padding = {SCREEN_MARGIN, SCREEN_MARGIN, 0.0f, SCREEN_MARGIN};
    stack.spacing = GRID;
    stack.fitContent = true;
    // The scroll view needs both rectangles: the rows are what moves, the viewport is the window
    // they move in. AttachPackList counts on this link being made here.
    scroll.content = rowsRect.SelfRef<platform::RectTransform>();
    scroll.viewport = viewportRect.SelfRef<platform::RectTransform>();
    // The order must follow the fields of Popup. Four of them are SceneObject pointers, so a swap
    // among those would still compile.
    return {&state, &panel, &rows, &scroll, &close, &backdrop};
}

// The height is fixed by the caller and not measured from the content, so BuildHelp has to
// estimate it with ParagraphHeight first.
SceneObject& AddRow(SceneObject& rows, const std::string& name, float height) {
    SceneObject& row = rows.CreateChild(name);
    row.AddComponent<platform::RectTransform>().SetSizeDelta({CONTENT_WIDTH, height});
    return row;
}

// The subdivision selector: a light pill of three segments; the chosen one is a black chip
// with a yellow label.
platform::Ref<SliderButtonController> BuildSelector(SceneObject& rows,
                                                    const TamboroColours& colours) {
    SceneObject& caption = AddRow(rows, "ClickRateCaption", 72.0f);
    AddText(caption, "Click Rate", colours.white,
            {.size = BODY_SIZE, .align = platform::HorizontalAlignment::Left});

    SceneObject& row = AddRow(rows, "ClickRate", TOUCH_TARGET);
    // The track comes first, then the chips and last the positions, so that the labels show in
    // front of the chosen chip.
    SceneObject& track = row.CreateChild("Track");
    track.AddComponent<platform::RectTransform>().Stretch();
    AddBox(track, colours.lightYellow, platform::SpriteImage::kPill);

    // Chip i, label i and the argument of ButtonSelected all follow the order of the captions, so
    // a new caption or a change of order must keep the three in step.
    SceneObject& machineObject = row.CreateChild("Positions");
    machineObject.AddComponent<platform::RectTransform>().Stretch();
    auto& machine = machineObject.AddComponent<platform::StateMachine>();
    auto& selector = row.AddComponent<SliderButtonController>();
    selector.colours = colours;
    selector.stateMachine = machine.SelfRef<platform::StateMachine>();
    constexpr std::array<const char*, 3> captions = {"1/4", "1/8", "1/16"};
    // Each position gets a third of the row. A chip is 8 units smaller on every side, so a rim of
    // the light pill stays visible around it.
    const float segment = CONTENT_WIDTH / static_cast<float>(captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        SceneObject& chosen = machineObject.CreateChild(fmt::format("Chosen{}", i));
        PlaceTopLeft(chosen, {static_cast<float>(i) * segment + 8.0f, 8.0f},
                     {segment - 16.0f, TOUCH_TARGET - 16.0f});
        AddBox(chosen, colours.black, platform::SpriteImage::kPill);
        chosen.AddComponent<platform::State>();
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        SceneObject& position = row.CreateChild(fmt::format("Position{}", i));
        // The touch area is the full segment, without the chip's inset, so there are no dead
        // strips between positions.
        PlaceTopLeft(position, {static_cast<float>(i) * segment, 0.0f}, {segment, TOUCH_TARGET});
        position.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
        auto& button = position.AddComponent<platform::Button>();
        button.colours.fadeDuration = 0.0f;
        SceneObject& labelObject = position.CreateChild("Label");
        labelObject.AddComponent<platform::RectTransform>().Stretch();
        selector.labels.push_back(AddText(labelObject, captions.at(i), colours.black,
                                          {.size = 48.0f, .weight = platform::FontWeight::Bold})
                                      .SelfRef<platform::Label>());
        // The index is copied into the lambda, since the loop variable no longer exists when the
        // click comes.
        button.onClick = [ref = selector.SelfRef<SliderButtonController>(), i] {
            if (SliderButtonController* control = ref.Get()) {
                control->ButtonSelected(static_cast<int>(i));
            }
        };
    }
    return selector.SelfRef<SliderButtonController>();
}

// One toggle row: the caption left and a sliding switch right; a tap anywhere on the row
// flips it. The toggle sits on a child of the row, so the panel can hide the whole row.
platform::Ref<ToggleButtonController> BuildToggle(SceneObject& rows, const std::string& name,
                                                  const TamboroColours& colours) {
    SceneObject& row = AddRow(rows, name, ROW_HEIGHT);
    SceneObject& object = row.CreateChild("Toggle");
    object.AddComponent<platform::RectTransform>().Stretch();
    // A clear image over the full row, so that the tap counts anywhere on it and not just on the
    // caption or the switch.
    object.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
    auto& button = object.AddComponent<platform::Button>();
    button.colours.fadeDuration = 0.0f;
    auto& toggle = object.AddComponent<ToggleButtonController>();
    toggle.colours = colours;

    SceneObject& caption = object.CreateChild("Caption");
    // Leaves 240 units at the right for the switch. The text is empty at this point; the
    // controller receives a reference to the label.
    PlaceTopLeft(caption, {0.0f, 0.0f}, {CONTENT_WIDTH - 240.0f, ROW_HEIGHT});
    toggle.label = AddText(caption, "", colours.white,
                           {.size = BODY_SIZE, .align = platform::HorizontalAlignment::Left})
                       .SelfRef<platform::Label>();

    const glm::vec2 track = art::SETTINGS_SWITCH.track;
    // The track's right edge meets the right edge of the row, and half of the spare height goes
    // above it.
    platform::StateMachine& machine =
        art::AddSlidingSwitch(object, {CONTENT_WIDTH - track.x, (ROW_HEIGHT - track.y) * 0.5f},
                              art::SETTINGS_SWITCH, colours);
    // The sliding switch comes with a state machine of its own, and the toggle is pointed at that
    // one.
    toggle.stateMachine = machine.SelfRef<platform::StateMachine>();
    button.onClick = [ref = toggle.SelfRef<ToggleButtonController>()] {
        if (ToggleButtonController* control = ref.Get()) {
            control->ToggleButtonPressed();
        }
    };
    return toggle.SelfRef<ToggleButtonController>();
}

platform::Ref<PopupState> BuildSettings(SceneObject& machine, const TamboroColours& colours,
                                        MidiPorts* midiPorts) {
    // A sheet from the bottom; it reaches past the screen's edge so only its top corners
    // show rounded.
    const Popup popup =
        BuildPopup(machine, "Settings", PopupAnimationType::Bottom, colours, colours.white,
                   colours.black, "Settings", {0.0f, REFERENCE_HEIGHT - SETTINGS_HEIGHT},
                   {REFERENCE_WIDTH, SETTINGS_HEIGHT + PANEL_CORNER}, REFERENCE_WIDTH);
    // Two managers share the panel object. This one gets the click, sticking, display and swing
    // switches through its fields; PracticeSectionManager gets the rows that are named in the
    // lists below.
    auto& panel = popup.panel->AddComponent<SettingsPanelManager>();
    panel.scrollRect = popup.scroll->SelfRef<platform::ScrollView>();
    SceneObject& rows = *popup.content;
    PracticeSectionManager& practice = AttachPracticeSection(*popup.panel);
    // Handed on as a plain pointer, so the ports must live as long as the manager uses them.
    practice.midiPorts = midiPorts;
    // One group per sub-header; a group is its heading and its rows, in this order.
    AddSettingsHeading(rows, "ClickHeading", "Click", colours);
    panel.metroSliderController = BuildSelector(rows, colours);
    panel.metroClickController = BuildToggle(rows, "Click", colours);
    panel.drumSoundController = BuildToggle(rows, "DrumSounds", colours);

    // The other headings are built and let go; this one is kept, so the panel can reach it
    // together with the two sticking rows.
    panel.stickingHeading = AddSettingsHeading(rows, "StickingHeading", "Sticking", colours).Self();
    panel.stickingController = BuildToggle(rows, "ShowSticking", colours);
    panel.stickingHandController = BuildToggle(rows, "LeftHanded", colours);

    AddSettingsHeading(rows, "DisplayHeading", "Display", colours);
    panel.metroLineController = BuildToggle(rows, "Line", colours);
    panel.noteFlashController = BuildToggle(rows, "NoteFlash", colours);

    AddSettingsHeading(rows, "PracticeHeading", "Practice tools", colours);
    // The swing switch belongs to the panel manager and its neighbours to the practice manager.
    // Splitting the practice rows into two calls puts the switch between CountIn and SwingAmount,
    // since rows stack in the order they are made.
    AddPracticeRows(rows, practice, {"CountIn"}, colours);
    panel.swingBeatController = BuildToggle(rows, "SwingBeat", colours);
    AddPracticeRows(rows, practice,
                    {"SwingAmount", "GapClick", "GapPlay", "GapMute", "GapChance", "GapDrums",
                     "Trainer", "TrainerStart", "TrainerStep", "TrainerBars", "TrainerMinutes",
                     "TrainerTarget", "TrainerAtTarget"},
                    colours);
    AddPracticeLogRow(rows, practice, colours);

    AddSettingsHeading(rows, "InputsHeading", "Inputs", colours);
    AddPracticeRows(rows, practice,
                    {"Microphone", "MicrophoneGain", "MicrophoneThreshold", "MicrophoneLevel",
                     "MicrophoneLatency", "MidiPort", "MidiLatency", "DrumKeys"},
                    colours);

    AddSettingsHeading(rows, "LatencyHeading", "Latency", colours);
    AddPracticeRows(rows, practice, {"Latency"}, colours);
    AddCalibrateRow(rows, practice, colours);

    return popup.state->SelfRef<PopupState>();
}

// Lines a wrapped paragraph needs, from the average width of a character of the body face
// (a little over half its size), so the rows are never too short.
float ParagraphHeight(const std::string& text, float size, float width) {
    // For size 44 and width 960 a character counts as 22.88 wide, so 41 fit on a line; 100
    // characters then need 3 lines and a height of 3 * 44 * 1.35 = 178.2. The lower limit of 1
    // keeps the division below valid when the width is less than one character.
    const float perLine = std::max(1.0f, std::floor(width / (size * 0.52f)));
    // The size is in bytes, so a character that takes several bytes in UTF-8 counts more than
    // once; that can only make the row taller.
    const float lines = std::ceil(static_cast<float>(text.size()) / perLine);
    // An empty text still gets the height of one line.
    return std::max(1.0f, lines) * size * 1.35f;
}

platform::Ref<PopupState> BuildHelp(SceneObject& machine, const TamboroColours& colours,
                                    const std::filesystem::path& helpPath) {
    // The panel is PANEL_CORNER wider than the screen, so its right corners lie outside and only
    // the left ones show rounded.
    const Popup popup =
        BuildPopup(machine, "Help", PopupAnimationType::Right, colours, colours.black,
                   colours.black, "Help", {0.0f, HELP_TOP},
                   {REFERENCE_WIDTH + PANEL_CORNER, REFERENCE_HEIGHT - HELP_TOP}, REFERENCE_WIDTH);
    auto& help = popup.state->Object().AddComponent<HelpPopupController>();
    help.scrollRect = popup.scroll->SelfRef<platform::ScrollView>();

    std::vector<HelpParagraph> paragraphs;
    // The text is read once, while the scene is built, and not each time the popup opens.
    const platform::FileContent file =
        platform::ReadWholeFile(helpPath, platform::MAX_TEXT_FILE_BYTES);
    // A result that is not Read either carries a fault, which is described in the log, or has none
    // and is reported as a missing file. In both cases the list stays empty and the next check
    // fills it.
    if (file.kind == platform::FileContent::Kind::Read) {
        paragraphs = ParseHelpText(file.bytes);
    } else {
        const std::string why = file.fault ? file.fault->Describe() : "no such file";
        platform::Log::Error(
            fmt::format("Help text \"{}\" cannot be read: {}", helpPath.string(), why));
    }
    // This also catches a file that was read but holds nothing but blank lines, so the popup
    // always has at least one row.
    if (paragraphs.empty()) {
        paragraphs.push_back({false, "The help text is missing from this installation."});
    }
    int index = 0;
    for (const HelpParagraph& paragraph : paragraphs) {
        const float size = paragraph.isHeading ? HEADING_SIZE : BODY_SIZE;
        // Headings after the first get 2 * GRID of extra height. At this point index is the number
        // of rows made so far; it goes up in the AddRow call below, so the names start at
        // Paragraph1.
        const float height = ParagraphHeight(paragraph.text, size, CONTENT_WIDTH) +
                             (paragraph.isHeading && index > 0 ? GRID * 2.0f : 0.0f);
        SceneObject& row = AddRow(*popup.content, fmt::format("Paragraph{}", ++index), height);
        AddText(row, paragraph.text, paragraph.isHeading ? colours.yellow : colours.white,
                {.size = size,
                 .weight = paragraph.isHeading ? platform::FontWeight::SemiBold
                                               : platform::FontWeight::Regular,
                 .align = platform::HorizontalAlignment::Left,
                 .wraps = true});
        // Bottom alignment moves the extra height above the heading, which separates it from the
        // text before and keeps it close to its own. AddText was given the row itself, so the
        // label is found on the row.
        if (paragraph.isHeading) {
            row.GetComponent<platform::Label>()->SetAlignment(platform::HorizontalAlignment::Left,
                                                              platform::VerticalAlignment::Bottom);
        }
    }
    return popup.state->SelfRef<PopupState>();
}

// The "Practice" popup: the practice log's time today and this week, the minutes of the
// last seven days and the highest tempo per groove, read each time it opens.
platform::Ref<PopupState> BuildPractice(SceneObject& machine, const TamboroColours& colours) {
    // Uses the same frame as Help, so both panels start at the same height and run past the right
    // edge alike.
    const Popup popup =
        BuildPopup(machine, "Practice", PopupAnimationType::Right, colours, colours.black,
                   colours.black, "Practice", {0.0f, HELP_TOP},
                   {REFERENCE_WIDTH + PANEL_CORNER, REFERENCE_HEIGHT - HELP_TOP}, REFERENCE_WIDTH);
    BuildPracticeContent(*popup.content, popup.state->Object(), CONTENT_WIDTH, colours);
    return popup.state->SelfRef<PopupState>();
}

platform::Ref<PopupState> BuildPack(SceneObject& machine, const TamboroColours& colours,
                                    PopupMenuActivator& activator) {
    // No PANEL_CORNER is added to the height, so unlike the settings sheet this panel lies wholly
    // on screen, rounded bottom corners included.
    constexpr glm::vec2 size{REFERENCE_WIDTH, SETTINGS_HEIGHT};
    const Popup popup =
        BuildPopup(machine, "Pack", PopupAnimationType::Bottom, colours, colours.white,
                   colours.black, "Packs", {0.0f, REFERENCE_HEIGHT - size.y}, size, size.x);
    // The list takes over the rows and the scroll view that BuildPopup has already linked, so no
    // second scroll view is made.
    PackListController& list = AttachPackList(*popup.content, *popup.scroll);
    activator.packList = list.SelfRef<PackListController>();
    // The rows play previews: closing the chooser stops what plays.
    for (SceneObject* closer : {popup.close, popup.backdrop}) {
        // A listener is added next to the onClick that BuildPopup set; assigning onClick here
        // would lose the call to DismissPopup. The activator is looked up at the time of the
        // click, so the lambda captures nothing.
        closer->GetComponent<platform::Button>()->AddClickListener([] {
            if (PopupMenuActivator* popups = PopupMenuActivator::Instance()) {
                popups->DismissSoundPopup();
            }
        });
    }
    // The list reaches the other screens through this callback and the next. When Instance returns
    // null the call simply has no effect.
    list.RefreshPackLabel = [] {
        if (MainSceneActivator* main = MainSceneActivator::Instance()) {
            main->RefreshPackLabel();
        }
    };
    // Passes the pack's name and the variation to the activator, which holds the view popup's
    // state, title and content once BuildView has run.
    list.ShowViewIt = [](const std::string& packName, const VariationData& data) {
        if (PopupMenuActivator* popups = PopupMenuActivator::Instance()) {
            popups->SetupAndShowViewItController(packName, data);
        }
    };
    return popup.state->SelfRef<PopupState>();
}

// The view popup: the variation's name, its pack and tempo, and the chooser's preview of
// its notation.
platform::Ref<PopupState> BuildView(SceneObject& machine, const TamboroColours& colours,
                                    PopupMenuActivator& activator) {
    // Narrower than the screen by both margins and centred in height: on a reference height of
    // 1920 the top is at (1920 - 768) / 2 = 576.
    constexpr glm::vec2 size{REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN, 768.0f};
    const Popup popup =
        BuildPopup(machine, "View", PopupAnimationType::Fade, colours, colours.black, colours.white,
                   "", {SCREEN_MARGIN, (REFERENCE_HEIGHT - size.y) * 0.5f}, size, size.x);
    // Takes the first label under the panel, which is the empty title that BuildPopup made as the
    // panel's first child. A label placed ahead of it would be picked up instead.
    activator.viewItTitle =
        popup.panel->GetComponentInChildren<platform::Label>()->SelfRef<platform::Label>();
    // Covers the same rectangle as the popup's scroll view, whose rows stay empty here: this
    // content has a fixed layout and is not placed among the rows.
    SceneObject& area = popup.panel->CreateChild("Content");
    PlaceTopLeft(area, {0.0f, GRID + TITLE_ROW}, {size.x, size.y - GRID - TITLE_ROW - GRID});
    // With the title passed in, no second one is made, and the variation's name starts 24 units
    // below the top of the area instead of 112.
    ViewItController& view = BuildViewItContent(area, size.x, activator.viewItTitle);
    view.variationLabel->SetColour(colours.black);
    // The request for a picture goes through the activator; without one the result is an empty
    // string.
    view.UpdateViewItRenderer = [](const VariationData& variation) {
        PopupMenuActivator* popups = PopupMenuActivator::Instance();
        return popups != nullptr ? popups->UpdateViewItRenderer(variation) : std::string();
    };
    // The close control and the backdrop stop the popup's preview before it closes.
    const platform::Ref<ViewItController> content = view.SelfRef<ViewItController>();
    for (SceneObject* closer : {popup.close, popup.backdrop}) {
        // As in BuildPack, this is added beside the dismissal. It holds a Ref to this popup's own
        // content, so it does nothing once that content is gone.
        closer->GetComponent<platform::Button>()->AddClickListener([content] {
            if (ViewItController* shown = content.Get()) {
                shown->CloseHandler();
            }
        });
    }
    activator.viewItController = content;
    return popup.state->SelfRef<PopupState>();
}

void BuildPopupMenu(platform::Scene& scene, const TamboroColours& colours,
                    const std::filesystem::path& helpPath, MidiPorts* midiPorts) {
    SceneObject& root = scene.CreateRoot("PopupMenu");
    auto& activator = root.AddComponent<PopupMenuActivator>();
    SceneObject& canvasObject = root.CreateChild("Canvas");
    auto& canvas = canvasObject.AddComponent<platform::Canvas>();
    canvas.SetSortingOrder(CANVAS_ORDER);
    activator.canvasRoot = canvas.SelfRef<platform::Canvas>();

    SceneObject& machineObject = canvasObject.CreateChild("Popups");
    machineObject.AddComponent<platform::RectTransform>().Stretch();
    // Every popup is built as a child of this object, so one state machine has them all below it.
    machineObject.AddComponent<platform::StateMachine>();
    activator.SettingsState = BuildSettings(machineObject, colours, midiPorts);
    activator.HelpState = BuildHelp(machineObject, colours, helpPath);
    // This call and BuildView below also take the activator, because they fill further fields of
    // it: packList here, viewItTitle and viewItController there.
    activator.PackState = BuildPack(machineObject, colours, activator);
    activator.PracticeState = BuildPractice(machineObject, colours);
    activator.viewItState = BuildView(machineObject, colours, activator);
    // The renderer is built under the root and not under the canvas, so it takes no part in the
    // popups' layout.
    activator.rendererController = BuildPreviewRenderer(root).SelfRef<PreviewRendererController>();
}

} // namespace

// Turns each line that is not blank into one paragraph. The text "# Play\r\n\nTap the bar. " gives
// the heading "Play" and the body "Tap the bar."; the blank line between them adds nothing.
std::vector<HelpParagraph> ParseHelpText(std::string_view text) {
    std::vector<HelpParagraph> paragraphs;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a further newline, end is npos and the line takes all the rest; text then
        // becomes empty and the loop stops after this line.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Removes the carriage return of Windows line ends and trailing spaces. A line of just "#
        // " shrinks to "#", no longer matches the heading mark and becomes body text. Spaces at
        // the start are kept, so an indented "# " is body text too.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (line.starts_with("# ")) {
            paragraphs.push_back({true, std::string(line.substr(2))});
        } else {
            // The text is copied into the paragraph, so the result does not depend on the buffer
            // behind the string view.
            paragraphs.push_back({false, std::string(line)});
        }
    }
    return paragraphs;
}

std::filesystem::path ShippedHelpPath() {
    return platform::FindAssetsFolder().File("help.txt");
}

// The palette is loaded here, at registration, and kept in the lambda, while the help file is read
// whenever the scene is built. The lambda passes its path on by const reference and leaves it
// unchanged, so it can build the scene again. The midiPorts pointer is captured as it is and must
// stay valid for as long as the scene can be built and used.
void RegisterPopupMenuScene(platform::Engine& engine, std::filesystem::path helpPath,
                            MidiPorts* midiPorts) {
    engine.RegisterScene(GameWindowNames::SceneName(GameWindow::PopupMenu),
                         [colours = LoadTamboroColours(ShippedPalettePath()),
                          helpPath = std::move(helpPath), midiPorts](platform::Scene& scene) {
                             BuildPopupMenu(scene, colours, helpPath, midiPorts);
                         });
}

} // namespace tamboro
