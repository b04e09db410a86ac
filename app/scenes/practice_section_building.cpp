/*
 * Builds the rows of the practice settings and wires them to one PracticeSectionManager.
 * AttachPracticeSection must come first, since it sizes the manager's lists to its table of rows;
 * the other builders then write refs into them or into single fields. A row is known by its index
 * in that table: the builders store its object, value label or switch under it, and its buttons
 * pass it back to the manager on a tap. No setting is read or changed here, only through the
 * manager.
 */
#include "app/scenes/practice_section_building.h"

#include "app/scenes/button_looks.h"
#include "app/scenes/canvas_building.h"
#include "app/scenes/main_screen_layout.h"
#include "app/screens/input_rows.h"
#include "app/screens/practice_section_manager.h"
#include "app/ui/tamboro_colours.h"
#include "platform/ui.h"

#include <string>

namespace tamboro {
namespace {

using platform::SceneObject;
using namespace layout;
using art::AddBox;
using art::AddText;
using art::PlaceTopLeft;

// Margins come off both sides; every row has this width, and controls are placed back from its
// right end.
constexpr float CONTENT_WIDTH = REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN;
constexpr float VALUE_WIDTH = 240.0f;
constexpr float BODY_SIZE = 44.0f;
constexpr float HEADING_SIZE = 56.0f;
constexpr float NUMBER_SIZE = 40.0f;
constexpr float LOG_HEIGHT = 360.0f;
constexpr float CALIBRATE_WIDTH = 360.0f;
constexpr float HEADING_HEIGHT = 96.0f;      // a sub-header takes no touch
constexpr float FOLD_INSET = 48.0f;          // a folded row's caption stands in under its switch
constexpr float HINT_SIZE = 34.0f;           // the caption size
constexpr float CAPTION_LINE = 84.0f;        // the caption's line when a hint stands under it
constexpr float PORT_CAPTION_WIDTH = 264.0f; // "MIDI kit"; the port's name takes the rest

// Sets the size only; where the row ends up is left to `rows`, so rows follow the order in which
// they are added.
SceneObject& AddRow(SceneObject& rows, const std::string& name, float height) {
    SceneObject& row = rows.CreateChild(name);
    row.AddComponent<platform::RectTransform>().SetSizeDelta({CONTENT_WIDTH, height});
    return row;
}

// Returns the table's size when no row has that name, so a caller must check the result before
// using it as an index.
std::size_t RowIndex(std::string_view name) {
    const auto& all = PracticeSectionManager::Rows();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].name == name) {
            return i;
        }
    }
    return all.size();
}

// The caption, and its hint on a second line, in the space left of the row's controls.
void AddCaption(SceneObject& row, const PracticeSectionManager::Row& setting, float width,
                const TamboroColours& colours) {
    // The inset moves the left edge and is taken off the width as well, so the right edge stays
    // put and the text keeps clear of the controls.
    const float inset = setting.fold == PracticeSectionManager::Fold::always ? 0.0f : FOLD_INSET;
    const bool hinted = !setting.hint.empty();
    SceneObject& caption = row.CreateChild("Caption");
    // Without a hint the caption has the full row height to itself; with one it gives up the lower
    // part.
    PlaceTopLeft(caption, {inset, 0.0f},
                 {width - inset, hinted ? CAPTION_LINE : static_cast<float>(TOUCH_TARGET)});
    AddText(caption, std::string(setting.caption), colours.white,
            {.size = BODY_SIZE, .align = platform::HorizontalAlignment::Left});
    if (hinted) {
        SceneObject& hint = row.CreateChild("Hint");
        // The hint's box begins half a grid step inside the caption's line, drawing the two texts
        // together, and so ends half a grid step above the row's bottom.
        PlaceTopLeft(hint, {inset, CAPTION_LINE - GRID / 2},
                     {width - inset, TOUCH_TARGET - CAPTION_LINE});
        AddText(hint, std::string(setting.hint), colours.white,
                {.size = HINT_SIZE, .align = platform::HorizontalAlignment::Left});
    }
}

// A sliding switch at the row's right end, as the panel's other on/off rows have; a tap
// anywhere on the row flips it.
platform::Ref<platform::StateMachine> AddSwitch(SceneObject& row, const TamboroColours& colours,
                                                platform::Ref<PracticeSectionManager> manager,
                                                std::size_t index) {
    // The track ends flush with the row's right edge, and half of the height left over goes above
    // it.
    const glm::vec2 track = art::SETTINGS_SWITCH.track;
    platform::StateMachine& machine =
        art::AddSlidingSwitch(row, {CONTENT_WIDTH - track.x, (TOUCH_TARGET - track.y) * 0.5f},
                              art::SETTINGS_SWITCH, colours);
    // Fully transparent, so the image on the row itself paints nothing over the caption and
    // switch.
    row.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
    auto& button = row.AddComponent<platform::Button>();
    button.colours.fadeDuration = 0.0f;
    // Holds a ref and the index, not a pointer, so a tap after the manager is gone does nothing.
    // The switch is not moved here: that is left to the manager, which gets the returned state
    // machine.
    button.onClick = [manager, index] {
        if (PracticeSectionManager* section = manager.Get()) {
            section->Flip(index);
        }
    };
    return machine.SelfRef<platform::StateMachine>();
}

// The drawn shape of a button on the panel, `inset` inside `object`: a pill ringed so its
// edge shows on the black panel.
void AddPanelButtonShape(SceneObject& object, glm::vec2 inset, const TamboroColours& colours) {
    // The shape is a child, so the inset shrinks only what is drawn and `object` keeps its full
    // touch size. The ring is in turn a child of the shape and follows the same edge.
    SceneObject& shape = object.CreateChild("Shape");
    shape.AddComponent<platform::RectTransform>().Stretch(inset, inset);
    AddBox(shape, colours.Colour(art::looks::ON_BLACK_PANEL.background),
           platform::SpriteImage::kPill);
    SceneObject& ring = shape.CreateChild("Ring");
    ring.AddComponent<platform::RectTransform>().Stretch();
    platform::SpriteImage& edge = AddBox(ring, colours.Colour(art::looks::ON_BLACK_PANEL.border),
                                         platform::SpriteImage::kPill);
    edge.SetBorderWidth(art::looks::ON_BLACK_PANEL_RING);
}

// A round step button of the touch-target size with a white sign.
void AddStepButton(SceneObject& row, const std::string& name, float x, const char* sign,
                   const TamboroColours& colours, platform::Ref<PracticeSectionManager> manager,
                   std::size_t index, int direction) {
    SceneObject& object = row.CreateChild(name);
    PlaceTopLeft(object, {x, 0.0f}, {TOUCH_TARGET, TOUCH_TARGET});
    // An equal inset on a square object leaves a square, which the pill radius turns into a
    // circle.
    AddPanelButtonShape(object, glm::vec2(GRID), colours);
    SceneObject& label = object.CreateChild("Sign");
    label.AddComponent<platform::RectTransform>().Stretch();
    AddText(label, sign, colours.Colour(art::looks::ON_BLACK_PANEL.label),
            {.size = 56.0f, .weight = platform::FontWeight::Bold});
    object.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
    auto& button = object.AddComponent<platform::Button>();
    button.colours.fadeDuration = 0.0f;
    // `direction` is -1 for "Less" and 1 for "More"; limits are not checked here but left to Step.
    button.onClick = [manager, index, direction] {
        if (PracticeSectionManager* section = manager.Get()) {
            section->Step(index, direction);
        }
    };
}

} // namespace

PracticeSectionManager& AttachPracticeSection(SceneObject& panel) {
    auto& manager = panel.AddComponent<PracticeSectionManager>();
    // The three lists run parallel to Rows() and are later written by plain index, so they need
    // their full size before any row is added. Entries of rows that are never built stay empty, as
    // do the values of switch rows and the switches of value rows.
    const std::size_t count = PracticeSectionManager::Rows().size();
    manager.rowObjects.resize(count);
    manager.values.resize(count);
    manager.switches.resize(count);
    return manager;
}

// The manager gets no ref to a heading; a caller that wants to show or hide it has to keep the
// returned object.
SceneObject& AddSettingsHeading(SceneObject& rows, const std::string& name,
                                const std::string& title, const TamboroColours& colours) {
    SceneObject& heading = AddRow(rows, name, HEADING_HEIGHT);
    AddText(heading, title, colours.yellow,
            {.size = HEADING_SIZE,
             .weight = platform::FontWeight::SemiBold,
             .align = platform::HorizontalAlignment::Left});
    return heading;
}

// `names` picks the rows and their order on screen, while refs are stored by table index. A name
// that is third in the table fills entry 2 even when it is listed first, so the rows may be spread
// over several calls with headings between them. Naming a row twice would leave the manager with
// refs to the later one only.
void AddPracticeRows(SceneObject& rows, PracticeSectionManager& manager,
                     std::initializer_list<std::string_view> names, const TamboroColours& colours) {
    const auto ref = manager.SelfRef<PracticeSectionManager>();
    const auto& all = PracticeSectionManager::Rows();
    for (const std::string_view name : names) {
        const std::size_t i = RowIndex(name);
        // A name the table does not have is skipped without a message, so a misspelt one shows up
        // only as an absent row.
        if (i >= all.size()) {
            continue;
        }
        const PracticeSectionManager::Row& setting = all[i];
        SceneObject& row = AddRow(rows, std::string(setting.name), TOUCH_TARGET);
        manager.rowObjects[i] = row.Self();
        if (setting.control == PracticeSectionManager::Control::toggle) {
            // The caption stops one grid step short of the track.
            AddCaption(row, setting, CONTENT_WIDTH - art::SETTINGS_SWITCH.track.x - GRID, colours);
            manager.switches[i] = AddSwitch(row, colours, ref, i);
            continue;
        }
        // A port's name is long: its row gives the value what the caption does not need, on
        // up to two lines.
        const bool port = setting.control == PracticeSectionManager::Control::midiPort;
        // For a port the value takes all that the two step buttons and the 264 of the caption
        // leave, which puts `minusX` at 264. Other rows use a fixed 240, so their buttons line up
        // from row to row.
        const float valueWidth =
            port ? CONTENT_WIDTH - 2 * TOUCH_TARGET - PORT_CAPTION_WIDTH : VALUE_WIDTH;
        const float minusX = CONTENT_WIDTH - 2 * TOUCH_TARGET - valueWidth;
        AddCaption(row, setting, minusX, colours);
        // Equal bounds leave nothing to step through, so such a row gets neither button.
        const bool steps = setting.low != setting.high; // else it only shows
        if (steps) {
            AddStepButton(row, "Less", minusX, "\u2212", colours, ref, i, -1);
        }
        // A row that only shows has the steppers' room too, about the same middle.
        SceneObject& value = row.CreateChild("Value");
        if (steps) {
            // Sits between the buttons: it begins where "Less" ends and stops one touch target
            // before the right edge, where "More" begins.
            PlaceTopLeft(value, {minusX + TOUCH_TARGET, 0.0f}, {valueWidth, TOUCH_TARGET});
        } else {
            PlaceTopLeft(value, {minusX, 0.0f}, {valueWidth + 2 * TOUCH_TARGET, TOUCH_TARGET});
        }
        // A port's name wraps and uses the smaller 34 to fit two lines in the row; other values
        // stay on one line at 40. The text is empty until the manager sets it.
        manager.values[i] = AddText(value, "", colours.white,
                                    {.size = port ? HINT_SIZE : NUMBER_SIZE,
                                     .weight = platform::FontWeight::SemiBold,
                                     .wraps = port})
                                .SelfRef<platform::Label>();
        if (steps) {
            AddStepButton(row, "More", CONTENT_WIDTH - TOUCH_TARGET, "+", colours, ref, i, 1);
        }
    }
}

void AddCalibrateRow(SceneObject& rows, PracticeSectionManager& manager,
                     const TamboroColours& colours) {
    const auto ref = manager.SelfRef<PracticeSectionManager>();
    SceneObject& calibrate = AddRow(rows, "Calibrate", TOUCH_TARGET);
    SceneObject& note = calibrate.CreateChild("Note");
    // The note gets what the 360 of the button and one grid step leave, and wraps within it.
    PlaceTopLeft(note, {0.0f, 0.0f}, {CONTENT_WIDTH - CALIBRATE_WIDTH - GRID, TOUCH_TARGET});
    // Both the note and the button's caption are kept as refs, so the manager can replace these
    // starting texts.
    manager.calibrateNote =
        AddText(note, "Latency: tap along to measure", colours.white,
                {.size = 34.0f, .align = platform::HorizontalAlignment::Left, .wraps = true})
            .SelfRef<platform::Label>();
    SceneObject& pill = calibrate.CreateChild("Button");
    PlaceTopLeft(pill, {CONTENT_WIDTH - CALIBRATE_WIDTH, 0.0f}, {CALIBRATE_WIDTH, TOUCH_TARGET});
    // No inset at the sides: the pill is drawn at its full width and is only lower than its touch
    // area.
    AddPanelButtonShape(pill, {0.0f, GRID}, colours);
    SceneObject& caption = pill.CreateChild("Caption");
    caption.AddComponent<platform::RectTransform>().Stretch();
    manager.calibrateCaption =
        AddText(caption, "CALIBRATE", colours.Colour(art::looks::ON_BLACK_PANEL.label),
                {.size = 44.0f, .weight = platform::FontWeight::Bold})
            .SelfRef<platform::Label>();
    pill.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
    auto& button = pill.AddComponent<platform::Button>();
    button.colours.fadeDuration = 0.0f;
    // Carries no index, unlike the step buttons: calibration is not a row of the table, and this
    // row is not in `rowObjects` either.
    button.onClick = [ref] {
        if (PracticeSectionManager* section = ref.Get()) {
            section->CalibratePressed();
        }
    };
}

void AddPracticeLogRow(SceneObject& rows, PracticeSectionManager& manager,
                       const TamboroColours& colours) {
    // The height is fixed at 360 and does not follow the text, which wraps inside it and starts
    // empty.
    SceneObject& log = AddRow(rows, "PracticeLog", LOG_HEIGHT);
    manager.logSummary =
        AddText(log, "", colours.white,
                {.size = BODY_SIZE, .align = platform::HorizontalAlignment::Left, .wraps = true})
            .SelfRef<platform::Label>();
}

} // namespace tamboro
