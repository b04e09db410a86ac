/*
 * Lays out two pages of sample controls by hand, in canvas units measured down from the top-left
 * corner. A running `y` passes through the section functions: each draws its heading and content
 * from the `y` it gets and returns the top of the next section. Controls are built in their
 * initial state. The sections with interactive controls also record in the ControlsSheet which
 * rectangles are to be held by a finger and which closures change a state, and the caller runs
 * those closures later through PutIntoStates. These records refer to components living in the
 * scene, so a sheet is useful only as long as its scene.
 */
#include "app/scenes/controls_sheet.h"

#include "app/scenes/control_templates.h"
#include "app/scenes/type_scale.h"
#include "platform/graphics.h"
#include "platform/scroll_view.h"

#include <array>
#include <string>

namespace tamboro::art {
namespace {

using platform::HorizontalAlignment;
using platform::Label;
using platform::RectTransform;
using platform::SceneObject;
using platform::SpriteImage;
using platform::VerticalAlignment;

constexpr float MARGIN = 48.0f;
// Content width between the margins: 1080 - 2 * 48 = 984.
constexpr float WIDTH = 1080.0f - 2.0f * MARGIN;
constexpr float HEADING = 48.0f;
// Height of the caption box under a control. Row::Bottom and the grids of icons and swatches
// reserve this much, so a change moves all the sections that follow.
constexpr float STATE_CAPTION = 40.0f;
constexpr float GAP = 24.0f;

// Places `rect` with its top-left corner `x`, `y` from the canvas's top-left corner.
void PlaceTopLeft(RectTransform& rect, float x, float y, glm::vec2 size) {
    // Anchor and pivot are both the top-left corner and the vertical axis points up, so `y` is
    // negated to let callers count downwards. The offset is taken from the parent's corner, which
    // is the canvas's corner just for its direct children.
    rect.Place({0.0f, 1.0f}, size, {x, -y}, glm::vec2(0.0f, 1.0f));
}

// The left edge of column `index` of `count` equal columns across the margins.
float ColumnX(int index, int count, float width) {
    // The space left over is shared among the gaps, so the first column starts at the left margin
    // and the last ends at the right one. Three columns of 304 leave 984 - 912 = 72, a gap of 36,
    // and left edges at 48, 388 and 728; 728 + 304 = 1032 = 1080 - 48. One column has no gap, and
    // the test avoids a division by zero. Columns wider than the space together would give a
    // negative gap and overlap.
    const float gap =
        count > 1 ? (WIDTH - width * static_cast<float>(count)) / static_cast<float>(count - 1)
                  : 0.0f;
    return MARGIN + static_cast<float>(index) * (width + gap);
}

// Creates a label as a child of `parent`, named by its own text, so labels with equal text share a
// name. The label is centred vertically in its box, which makes `y` the top of the box and not a
// baseline. The returned reference lets a caller override part of the style afterwards, as
// StateCaption does with the font size.
Label& Text(SceneObject& parent, const std::string& text, const TypeStyle& style, glm::vec4 colour,
            float x, float y, glm::vec2 size,
            HorizontalAlignment align = HorizontalAlignment::Left) {
    SceneObject& object = parent.CreateChild(text);
    PlaceTopLeft(object.AddComponent<RectTransform>(), x, y, size);
    Label& label = object.AddComponent<Label>();
    label.SetText(text);
    ApplyType(label, style);
    label.SetColour(colour);
    label.SetAlignment(align, VerticalAlignment::Middle);
    // Keeps labels out of hit testing, so a finger over a caption or heading is not caught by it.
    label.SetRaycastTarget(false);
    return label;
}

// A section heading; returns the top of the section's content.
float Heading(SceneObject& canvas, const TamboroColours& palette, const std::string& text,
              float y) {
    Text(canvas, text, CAPTION, palette.black80, MARGIN, y, {WIDTH, HEADING});
    return y + HEADING;
}

// The text is centred in `width`, so a caller that wants room for a longer word widens the box
// equally on both sides and moves `x` left by half of the increase.
void StateCaption(SceneObject& canvas, const TamboroColours& palette, const std::string& text,
                  float x, float y, float width) {
    Label& label = Text(canvas, text, CAPTION, palette.black, x, y, {width, STATE_CAPTION},
                        HorizontalAlignment::Centre);
    // Set after Text has applied the CAPTION style, so that this size is the one that stays.
    label.SetFontSize(28.0f);
}

// Creates the root that the rest of the sheet hangs from and stores its Canvas in `sheet`. It has
// to run before any section, since the sections add their children to the object returned here.
SceneObject& NewCanvas(platform::Scene& scene, const TamboroColours& palette,
                       ControlsSheet& sheet) {
    SceneObject& root = scene.CreateRoot("Sheet");
    // A plain pointer to a component of the scene; the sheet does not own it.
    sheet.canvas = &root.AddComponent<platform::Canvas>();
    SceneObject& ground = root.CreateChild("Background");
    ground.AddComponent<RectTransform>().Stretch();
    SpriteImage& image = ground.AddComponent<SpriteImage>();
    image.SetColour(palette.lightYellow);
    // The background covers the whole canvas, so it must not take the touches meant for the
    // controls.
    image.SetRaycastTarget(false);
    return root;
}

// Positions a control that was just built and hands back the same reference with its concrete
// type, so building and placing fit in one expression and the caller can still use the control's
// own methods.
template <typename Control>
Control& At(Control& control, float x, float y, glm::vec2 size) {
    PlaceTopLeft(RectOf(control), x, y, size);
    return control;
}

// One row of a control in several states, with the state's name under each.
struct Row {
    // Top of the controls themselves, just below the heading: the value that Heading returns.
    float y;
    float width;
    float height;
    // Number of columns that X divides the width into. The loops run up to it and index their
    // `states` array with the same number, so the two must agree.
    int count;

    float X(int index) const { return ColumnX(index, count, width); }
    // Top of the next section. With `y` = 216 and `height` = 144 it is 216 + 144 + 40 + 24 = 424.
    float Bottom() const { return y + height + STATE_CAPTION + GAP; }
};

// Shows the pill at rest, pressed and disabled. The first button is left as built, the second is
// handed to `pressed`, and the third gets a closure that disables it later.
float PushButtons(SceneObject& canvas, const TamboroColours& palette, float y,
                  ControlsSheet& sheet) {
    // Initialising the row also draws the heading, because `y` is the result of Heading.
    const Row row{Heading(canvas, palette, "Main action: yellow pill", y), 304.0f, 144.0f, 3};
    const std::array<const char*, 3> states = {"normal", "pressed", "disabled"};
    for (int i = 0; i < row.count; ++i) {
        CustomButton& button =
            At(BuildPillButton(canvas, std::string("SpinIt ") + states[i], {.caption = "SPIN IT"}),
               row.X(i), row.y, {row.width, row.height});
        if (i == 1) {
            // A press is not faked through a state closure: the rectangle is recorded so that a
            // real finger can be held on it.
            sheet.pressed.push_back(RectOf(button).SelfRef<RectTransform>());
        }
        if (i == 2) {
            // `button` is a reference to the component, so the closure stays usable after this
            // loop pass as long as the scene keeps the button. The colour is copied, so the
            // closure does not depend on `palette` still existing when it runs.
            sheet.states.push_back([&button, busy = palette.black80] {
                button.SetInteractability(false);
                // As the main screen shows spin it while the spinners turn.
                button.label->SetColour(busy);
            });
        }
        StateCaption(canvas, palette, states[i], row.X(i), row.y + row.height, row.width);
    }
    return row.Bottom();
}

// Same three columns as PushButtons, but the third button is selected instead of disabled. The
// alternate caption and icon are supplied to all three, so they differ just in their state.
float SecondaryButtons(SceneObject& canvas, const TamboroColours& palette, float y,
                       ControlsSheet& sheet) {
    const Row row{Heading(canvas, palette, "Secondary: black pill, selectable (hear it / stop)", y),
                  304.0f, 144.0f, 3};
    const std::array<const char*, 3> states = {"normal", "pressed", "selected"};
    for (int i = 0; i < row.count; ++i) {
        CustomButton& button = At(BuildPillButton(canvas, std::string("HearIt ") + states[i],
                                                  {.caption = "HEAR IT",
                                                   .icon = {"icons/play.svg"},
                                                   .alternateCaption = "STOP",
                                                   .alternateIcon = {"icons/stop.svg"},
                                                   .scheme = ButtonScheme::Black,
                                                   .selectable = true,
                                                   .type = BUTTON_SMALL}),
                                  row.X(i), row.y, {row.width, row.height});
        if (i == 1) {
            sheet.pressed.push_back(RectOf(button).SelfRef<RectTransform>());
        }
        if (i == 2) {
            // Deferred like the other states, since the selection is to be made after the controls
            // have awoken.
            sheet.states.push_back([&button] { button.SetButtonSelected(); });
        }
        StateCaption(canvas, palette, states[i], row.X(i), row.y + row.height, row.width);
    }
    return row.Bottom();
}

float LockButtons(SceneObject& canvas, const TamboroColours& palette, float y,
                  ControlsSheet& sheet) {
    // Five columns of 144 leave 984 - 720 = 264, so the gap is 66 and the left edges are 48, 258,
    // 468, 678 and 888.
    const Row row{Heading(canvas, palette, "Spinner locks: icon buttons", y), 144.0f, 144.0f, 5};
    const std::array<const char*, 5> states = {"unlocked", "pressed", "locked", "highlighted",
                                               "disabled"};
    for (int i = 0; i < row.count; ++i) {
        CustomButton& button = At(BuildIconButton(canvas, std::string("Lock ") + states[i],
                                                  {.icon = {"icons/unlock.svg"},
                                                   .alternateIcon = {"icons/lock.svg"},
                                                   .scheme = ButtonScheme::Black,
                                                   .selectable = true}),
                                  row.X(i), row.y, {row.width, row.height});
        // The cases are column numbers and must keep the order of `states`. Column 0 falls to the
        // default and stays unlocked as built.
        switch (i) {
        case 1:
            sheet.pressed.push_back(RectOf(button).SelfRef<RectTransform>());
            break;
        case 2:
            sheet.states.push_back([&button] { button.SetButtonSelected(); });
            break;
        case 3:
            sheet.states.push_back([&button] { button.SetButtonHighlighted(true); });
            break;
        case 4:
            sheet.states.push_back([&button] { button.SetInteractability(false); });
            break;
        default:
            break;
        }
        // The captions are wider than the buttons: 144 + 48 = 192, moved left by 24 to stay
        // centred. Columns are 210 apart, so neighbouring caption boxes still have 18 between
        // them.
        StateCaption(canvas, palette, states[i], row.X(i) - 24.0f, row.y + row.height,
                     row.width + 48.0f);
    }
    return row.Bottom();
}

// Shows the switch off, pressed and on. Unlike the button sections, this one queues a state
// closure for each column, so the off and pressed switches are explicitly set to off as well.
float Switches(SceneObject& canvas, const TamboroColours& palette, float y, ControlsSheet& sheet) {
    const Row row{Heading(canvas, palette, "Switches of the settings rows", y), 304.0f, 144.0f, 3};
    const std::array<const char*, 3> states = {"off", "pressed", "on"};
    for (int i = 0; i < row.count; ++i) {
        CustomToggleButton& toggle =
            BuildToggleSwitch(canvas, std::string("Line ") + states[i], "Line", palette);
        // BuildToggleSwitch returns the toggle, which sits on a child of the row it builds. The
        // row is what has to be placed, so this goes up to the parent, which must exist and have a
        // RectTransform because the result is dereferenced directly.
        PlaceTopLeft(*toggle.Object().Parent()->GetComponent<RectTransform>(), row.X(i), row.y,
                     {row.width, row.height});
        // `on` is computed now and stored by value, as `i` will be gone when the closure runs. It
        // is true just for the last column.
        sheet.states.push_back([&toggle, on = i == 2] { toggle.UpdateToggle(on); });
        if (i == 1) {
            // The finger goes on the toggle's own rectangle, not on the surrounding row placed
            // above.
            sheet.pressed.push_back(RectOf(toggle).SelfRef<RectTransform>());
        }
        StateCaption(canvas, palette, states[i], row.X(i), row.y + row.height, row.width);
    }
    return row.Bottom();
}

// Two kinds of button share one row: invertable ones in columns 0 and 1, text buttons in columns 2
// and 3. They are built one by one, with their captions added in a loop at the end.
float InvertableAndText(SceneObject& canvas, const TamboroColours& palette, float y,
                        ControlsSheet& sheet) {
    // Four columns of 216 leave 984 - 864 = 120, so the gap is 40 and the left edges are 48, 304,
    // 560 and 816.
    const Row row{Heading(canvas, palette, "Invertable and text buttons (text on yellow)", y),
                  216.0f, 144.0f, 4};
    // Text buttons sit on the yellow of a panel: black ink, light while pressed.
    SceneObject& panel = canvas.CreateChild("Yellow panel");
    // The panel starts 12 left of column 2, at 548, and is 984 - (560 - 48) + 12 = 484 wide, so it
    // ends at 1032, flush with the right margin and with the end of column 3.
    PlaceTopLeft(panel.AddComponent<RectTransform>(), row.X(2) - 12.0f, row.y,
                 {WIDTH - (row.X(2) - MARGIN) + 12.0f, row.height});
    SpriteImage& ground = panel.AddComponent<SpriteImage>();
    ground.SetColour(palette.yellow);
    ground.SetCornerRadius(32.0f);
    // The panel lies under both text buttons, one of which is to be pressed, so it stays out of
    // hit testing.
    ground.SetRaycastTarget(false);
    CustomInvertableButton& plain = At(BuildInvertableButton(canvas, "Invertable", "OK", palette),
                                       row.X(0), row.y, {row.width, row.height});
    sheet.pressed.push_back(RectOf(plain).SelfRef<RectTransform>());
    CustomInvertableButton& inverted = At(BuildInvertableButton(canvas, "Inverted", "OK", palette),
                                          row.X(1), row.y, {row.width, row.height});
    sheet.states.push_back([&inverted] { inverted.InvertColours(); });
    // The result is dropped because this button is shown as built and needs neither a finger nor a
    // closure.
    At(BuildTextButton(canvas, "Text", "DONE", palette, true), row.X(2), row.y,
       {row.width, row.height});
    TextButton& pressed = At(BuildTextButton(canvas, "Text pressed", "DONE", palette, true),
                             row.X(3), row.y, {row.width, row.height});
    sheet.pressed.push_back(RectOf(pressed).SelfRef<RectTransform>());
    // Listed in column order, matching the four controls placed above; moving a control means
    // moving its name here too.
    const std::array<const char*, 4> states = {"pressed", "inverted", "text", "text pressed"};
    for (int i = 0; i < row.count; ++i) {
        StateCaption(canvas, palette, states[i], row.X(i) - 12.0f, row.y + row.height,
                     row.width + 24.0f);
    }
    return row.Bottom();
}

float Subdivision(SceneObject& canvas, const TamboroColours& palette, float y,
                  ControlsSheet& sheet) {
    // The row's width is that of the slider alone, and with a single column its left edge is
    // simply MARGIN. The row still supplies the height and the bottom for both controls.
    const Row row{Heading(canvas, palette, "Subdivision: slider labels", y), 600.0f, 144.0f, 1};
    CustomSlider& labels =
        At(BuildSegmentLabels(canvas, "Subdivision", {"1/4", "1/8", "1/16"}, palette), MARGIN,
           row.y, {row.width, row.height});
    // The value is the index of a label counted from zero, so 1 chooses "1/8" out of "1/4", "1/8"
    // and "1/16".
    sheet.states.push_back([&labels] { labels.UpdatedSlider(1.0f); });
    StateCaption(canvas, palette, "1/8 chosen", MARGIN, row.y + row.height, row.width);
    // Beside it, a black pill disabled, as reset is while its sequence runs.
    constexpr float kPill = 304.0f;
    // Aligns the pill with the right margin: 48 + 984 - 304 = 728. The slider ends at 48 + 600 =
    // 648, which leaves 80 between them.
    const float x = MARGIN + WIDTH - kPill;
    CustomButton& reset = At(BuildPillButton(canvas, "Reset disabled",
                                             {.caption = "RESET",
                                              .icon = {"icons/reset.svg"},
                                              .scheme = ButtonScheme::Black,
                                              .type = BUTTON_SMALL}),
                             x, row.y, {kPill, row.height});
    sheet.states.push_back([&reset] { reset.SetInteractability(false); });
    StateCaption(canvas, palette, "disabled", x, row.y + row.height, kPill);
    return row.Bottom();
}

// Builds a viewport with a taller stack of rows inside. It takes no ControlsSheet because it
// records no press and no later state; its scroll offset is set directly.
float ScrollList(SceneObject& canvas, const TamboroColours& palette, float y) {
    const float top = Heading(canvas, palette, "Scroll list, clipped to its viewport", y);
    SceneObject& viewport = canvas.CreateChild("List");
    // The viewport's height of 144 is repeated in the return value, so both have to change
    // together.
    PlaceTopLeft(viewport.AddComponent<RectTransform>(), MARGIN, top, {WIDTH, 144.0f});
    SpriteImage& frame = viewport.AddComponent<SpriteImage>();
    frame.SetColour(palette.white);
    frame.SetCornerRadius(24.0f);
    auto& list = viewport.AddComponent<platform::ScrollView>();
    SceneObject& content = viewport.CreateChild("Content");
    auto& contentRect = content.AddComponent<RectTransform>();
    // Anchored along the viewport's whole top edge with the pivot at the top, so the content takes
    // the viewport's width, grows downwards and scrolls by its vertical offset.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1.0f});
    contentRect.SetSizeDelta({0, 0});
    auto& stack = content.AddComponent<platform::StackLayout>();
    stack.spacing = 12.0f;
    stack.padding = {24, 24, 12, 12};
    // The content's height was given as 0 above and comes from the stacked rows, so adding a name
    // to the loop needs no new size here.
    stack.fitContent = true;
    for (const char* name : {"Rock Foundations", "Funk Essentials", "Latin Grooves", "Jazz"}) {
        SceneObject& row = content.CreateChild(name);
        row.AddComponent<RectTransform>().SetSizeDelta({0, 96});
        SpriteImage& plate = row.AddComponent<SpriteImage>();
        plate.SetColour(palette.black);
        plate.SetCornerRadius(32.0f);
        SceneObject& caption = row.CreateChild("Title");
        caption.AddComponent<RectTransform>().Stretch({36, 0}, {36, 0});
        Label& label = caption.AddComponent<Label>();
        label.SetText(name);
        ApplyType(label, BODY);
        label.SetColour(palette.white);
        label.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
        label.SetRaycastTarget(false);
    }
    // Connects the scroll view to the object it moves; the viewport's other child objects would
    // not be scrolled by it.
    list.content = contentRect.SelfRef<RectTransform>();
    // Scrolled part of the way, so the rows show where the viewport cuts them.
    contentRect.SetAnchoredPosition({0, 60});
    return top + 144.0f + GAP;
}

} // namespace

// Calls the sections from top to bottom, each starting where the last one ended. The caller must
// still run PutIntoStates on the result and press the rectangles in `pressed`; until then the
// controls look as they were built.
ControlsSheet BuildControlsSheet(platform::Scene& scene, const TamboroColours& palette) {
    ControlsSheet sheet;
    SceneObject& canvas = NewCanvas(scene, palette, sheet);
    Text(canvas, "Controls", TITLE, palette.black, MARGIN, MARGIN, {WIDTH, 96.0f});
    // The first section starts at 48 + 96 + 24 = 168. Six sections of 48 + 144 + 40 + 24 = 256
    // bring `y` to 1704, and the list's viewport then ends at 1896, so the 1920 high canvas has no
    // room for another section.
    float y = MARGIN + 96.0f + GAP;
    y = PushButtons(canvas, palette, y, sheet);
    y = SecondaryButtons(canvas, palette, y, sheet);
    y = LockButtons(canvas, palette, y, sheet);
    y = Switches(canvas, palette, y, sheet);
    y = InvertableAndText(canvas, palette, y, sheet);
    y = Subdivision(canvas, palette, y, sheet);
    // The returned position is not needed, as nothing follows the list.
    ScrollList(canvas, palette, y);
    return sheet;
}

namespace {

// Draws each icon on a rounded plate in a grid of eight columns. The name serves as object name,
// caption and file name, so an entry in `names` must match an SVG under icons/.
float Icons(SceneObject& canvas, const TamboroColours& palette, float y) {
    float top = Heading(canvas, palette, "Icons (24-unit grid, 2-unit strokes)", y);
    const std::array<const char*, 15> names = {"help", "settings", "lock",    "unlock", "range",
                                               "play", "stop",     "reset",   "sticks", "pack",
                                               "home", "close",    "chevron", "tick",   "notation"};
    constexpr int PER_ROW = 8;
    constexpr float CELL = 104.0f;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int column = static_cast<int>(i) % PER_ROW;
        // The division is done on integers before the cast, which gives the row: 0 for `i` = 7 and
        // 1 for `i` = 8. Rows are 104 + 40 + 12 = 156 apart.
        const float rowTop = top + static_cast<float>(i / PER_ROW) * (CELL + STATE_CAPTION + 12.0f);
        const float x = ColumnX(column, PER_ROW, CELL);
        SceneObject& plate = canvas.CreateChild(names[i]);
        PlaceTopLeft(plate.AddComponent<RectTransform>(), x, rowTop, {CELL, CELL});
        SpriteImage& ground = plate.AddComponent<SpriteImage>();
        // Plate and icon swap the same two colours, so the icon always contrasts with its plate.
        // As the number of columns is even, icons in the same column get the same pair.
        ground.SetColour(i % 2 == 0 ? palette.yellow : palette.black);
        ground.SetCornerRadius(32.0f);
        SceneObject& iconObject = plate.CreateChild("Icon");
        iconObject.AddComponent<RectTransform>().Stretch({12, 12}, {12, 12});
        SpriteImage& icon = iconObject.AddComponent<SpriteImage>();
        icon.SetSprite({std::string("icons/") + names[i] + ".svg"});
        icon.SetColour(i % 2 == 0 ? palette.black : palette.yellow);
        StateCaption(canvas, palette, names[i], x - 12.0f, rowTop + CELL, CELL + 24.0f);
    }
    // The factor 2 is the number of rows, written out by hand. It fits 9 to 16 names; a 17th would
    // start a third row and need a factor of 3.
    return top + 2.0f * (CELL + STATE_CAPTION + 12.0f) + GAP;
}

// Writes one line in each type style, stacked by the height given with each sample. The five
// heights add up to 348, so the next section starts 348 + 24 below the heading.
float TypeScale(SceneObject& canvas, const TamboroColours& palette, float y) {
    float top = Heading(canvas, palette, "Type: Inter (DejaVu Sans where missing)", y);
    struct Sample {
        const char* text;
        TypeStyle style;
        float height;
    };
    // The sizes named in the texts are plain words, not read from the styles, so they have to be
    // edited when the type scale changes.
    const std::array<Sample, 5> samples = {
        {{"Title 72 Eighth-Note Rock", TITLE, 96.0f},
         {"BUTTON 56 SPIN IT", BUTTON, 80.0f},
         {"Body 44: Left handed sticking", BODY, 64.0f},
         {"Caption 34: ROCK FOUNDATIONS", CAPTION, 52.0f},
         {"Panel numbers 40: 1 2 3 4 96 120", PANEL_NUMBER, 56.0f}}};
    for (const Sample& sample : samples) {
        Text(canvas, sample.text, sample.style, palette.black, MARGIN, top, {WIDTH, sample.height});
        top += sample.height;
    }
    return top + GAP;
}

// Shows each colour as a swatch with sample text in a matching ink, five to a row. Colours are
// stored as enum values and looked up in `palette`, so the swatches follow the palette passed in.
float Palette(SceneObject& canvas, const TamboroColours& palette, float y) {
    float top = Heading(canvas, palette, "Palette, with its text", y);
    struct Swatch {
        const char* name;
        TamboroColour colour;
        TamboroColour ink;
    };
    using C = TamboroColour;
    const std::array<Swatch, 10> swatches = {{{"yellow", C::Yellow, C::Black},
                                              {"lightYellow", C::LightYellow, C::Black},
                                              {"black", C::Black, C::Yellow},
                                              {"black80", C::Black80, C::White},
                                              {"black50", C::Black50, C::Black},
                                              {"black25", C::Black25, C::Black},
                                              {"black10", C::Black10, C::Black},
                                              {"white", C::White, C::Black},
                                              {"white50", C::White50, C::Black},
                                              {"yellow60", C::Yellow60, C::Black}}};
    constexpr int PER_ROW = 5;
    constexpr float CELL_WIDTH = 168.0f;
    constexpr float CELL_HEIGHT = 96.0f;
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const int column = static_cast<int>(i) % PER_ROW;
        const float rowTop =
            top + static_cast<float>(i / PER_ROW) * (CELL_HEIGHT + STATE_CAPTION + 12.0f);
        // Five columns of 168 leave 984 - 840 = 144, so the gap is 36 and the columns are 204
        // apart, enough for captions of 168 + 24 = 192.
        const float x = ColumnX(column, PER_ROW, CELL_WIDTH);
        SceneObject& swatch = canvas.CreateChild(swatches[i].name);
        PlaceTopLeft(swatch.AddComponent<RectTransform>(), x, rowTop, {CELL_WIDTH, CELL_HEIGHT});
        SpriteImage& ground = swatch.AddComponent<SpriteImage>();
        ground.SetColour(palette.Colour(swatches[i].colour));
        ground.SetCornerRadius(24.0f);
        // A hairline, so the colours of the page itself still show their edge.
        SceneObject& edge = swatch.CreateChild("Hairline");
        edge.AddComponent<RectTransform>().Stretch();
        SpriteImage& hairline = edge.AddComponent<SpriteImage>();
        hairline.SetColour(palette.black10);
        hairline.SetCornerRadius(24.0f);
        hairline.SetBorderWidth(3.0f);
        hairline.SetRaycastTarget(false);
        SceneObject& ink = swatch.CreateChild("Ink");
        ink.AddComponent<RectTransform>().Stretch();
        Label& sample = ink.AddComponent<Label>();
        sample.SetText("Aa 12");
        ApplyType(sample, BODY);
        // Applied after the BODY style so that this weight is the one that stays.
        sample.SetWeight(platform::FontWeight::SemiBold);
        sample.SetColour(palette.Colour(swatches[i].ink));
        StateCaption(canvas, palette, swatches[i].name, x - 12.0f, rowTop + CELL_HEIGHT,
                     CELL_WIDTH + 24.0f);
    }
    // As in Icons, the 2 is the number of rows: ten swatches in fives. An eleventh would need a 3
    // here to keep the next section clear.
    return top + 2.0f * (CELL_HEIGHT + STATE_CAPTION + 12.0f) + GAP;
}

// Asks on purpose for an image, a colour and a font that are not there, to show what is drawn
// instead. These lookups are meant to miss; adding a resource with one of these names would defeat
// the sample.
float BadInput(SceneObject& canvas, const TamboroColours& palette, float y) {
    const Row row{Heading(canvas, palette, "Bad input: placeholders (one log line each)", y),
                  288.0f, 120.0f, 3};
    SceneObject& missing = canvas.CreateChild("Missing image");
    // Centres the 120 wide square in its 288 wide column: (288 - 120) / 2 = 84.
    PlaceTopLeft(missing.AddComponent<RectTransform>(), row.X(0) + 84.0f, row.y, {120, 120});
    missing.AddComponent<SpriteImage>().SetSprite({"icons/no-such-icon.svg"});
    StateCaption(canvas, palette, "missing image", row.X(0), row.y + row.height, row.width);

    SceneObject& unknown = canvas.CreateChild("Unknown colour");
    PlaceTopLeft(unknown.AddComponent<RectTransform>(), row.X(1), row.y, {row.width, row.height});
    SpriteImage& swatch = unknown.AddComponent<SpriteImage>();
    // "purple" is not among the names shown in the Palette section, so this goes through the
    // lookup by name with an unknown one.
    swatch.SetColour(palette.ColourNamed("purple", "controls sheet"));
    swatch.SetCornerRadius(24.0f);
    StateCaption(canvas, palette, "colour [purple]", row.X(1), row.y + row.height, row.width);

    Label& font = Text(canvas, "No Such Font", BODY, palette.black, row.X(2), row.y,
                       {row.width, row.height}, HorizontalAlignment::Centre);
    // The label is first built with the regular BODY style, and the family is replaced afterwards
    // so that the style cannot set it back.
    font.SetFontFamily("No Such Font");
    StateCaption(canvas, palette, "missing font", row.X(2), row.y + row.height, row.width);
    return row.Bottom();
}

} // namespace

// Works like BuildControlsSheet but fills in just the canvas. Its sections take no ControlsSheet,
// so `pressed` and `states` stay empty and PutIntoStates does nothing here.
ControlsSheet BuildArtSheet(platform::Scene& scene, const TamboroColours& palette) {
    ControlsSheet sheet;
    SceneObject& canvas = NewCanvas(scene, palette, sheet);
    Text(canvas, "Icons, type and palette", TITLE, palette.black, MARGIN, MARGIN, {WIDTH, 96.0f});
    // From 168 the sections lead to 552 after the icons, 972 after the type samples and 1340 after
    // the palette. The last one ends at 1572, within the canvas height of 1920.
    float y = MARGIN + 96.0f + GAP;
    y = Icons(canvas, palette, y);
    y = TypeScale(canvas, palette, y);
    y = Palette(canvas, palette, y);
    BadInput(canvas, palette, y);
    return sheet;
}

} // namespace tamboro::art
