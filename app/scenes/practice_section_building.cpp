#include "app/scenes/practice_section_building.h"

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

constexpr float CONTENT_WIDTH = REFERENCE_WIDTH - 2.0f * SCREEN_MARGIN;
constexpr float VALUE_WIDTH = 240.0f;
constexpr float BODY_SIZE = 44.0f;
constexpr float HEADING_SIZE = 56.0f;
constexpr float NUMBER_SIZE = 40.0f;
constexpr float LOG_HEIGHT = 360.0f;
constexpr float CALIBRATE_WIDTH = 360.0f;

SceneObject& AddRow(SceneObject& rows, const std::string& name, float height) {
    SceneObject& row = rows.CreateChild(name);
    row.AddComponent<platform::RectTransform>().SetSizeDelta({CONTENT_WIDTH, height});
    return row;
}

// A round yellow step button of the touch-target size with a black sign.
void AddStepButton(SceneObject& row, const std::string& name, float x, const char* sign,
                   const TamboroColours& colours, platform::Ref<PracticeSectionManager> manager,
                   std::size_t index, int direction) {
    SceneObject& object = row.CreateChild(name);
    PlaceTopLeft(object, {x, 0.0f}, {TOUCH_TARGET, TOUCH_TARGET});
    SceneObject& disc = object.CreateChild("Disc");
    PlaceTopLeft(disc, {GRID, GRID}, {TOUCH_TARGET - 2 * GRID, TOUCH_TARGET - 2 * GRID});
    AddBox(disc, colours.yellow, platform::SpriteImage::kPill);
    SceneObject& label = object.CreateChild("Sign");
    label.AddComponent<platform::RectTransform>().Stretch();
    AddText(label, sign, colours.black, {.size = 56.0f, .weight = platform::FontWeight::Bold});
    object.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
    auto& button = object.AddComponent<platform::Button>();
    button.colours.fadeDuration = 0.0f;
    button.onClick = [manager, index, direction] {
        if (PracticeSectionManager* section = manager.Get()) {
            section->Step(index, direction);
        }
    };
}

} // namespace

void BuildPracticeSection(SceneObject& rows, SceneObject& panel, const TamboroColours& colours) {
    auto& manager = panel.AddComponent<PracticeSectionManager>();
    const auto ref = manager.SelfRef<PracticeSectionManager>();

    SceneObject& heading = AddRow(rows, "PracticeHeading", TOUCH_TARGET);
    AddText(heading, "Practice", colours.yellow,
            {.size = HEADING_SIZE,
             .weight = platform::FontWeight::SemiBold,
             .align = platform::HorizontalAlignment::Left});

    const auto& steppers = PracticeSectionManager::Rows();
    for (std::size_t i = 0; i < steppers.size(); ++i) {
        if (steppers[i].name == kFirstInputRow) {
            AddText(AddRow(rows, "InputsHeading", TOUCH_TARGET), "Inputs", colours.yellow,
                    {.size = HEADING_SIZE,
                     .weight = platform::FontWeight::SemiBold,
                     .align = platform::HorizontalAlignment::Left});
        }
        SceneObject& row = AddRow(rows, std::string(steppers[i].name), TOUCH_TARGET);
        SceneObject& caption = row.CreateChild("Caption");
        PlaceTopLeft(caption, {0.0f, 0.0f},
                     {CONTENT_WIDTH - 2 * TOUCH_TARGET - VALUE_WIDTH, TOUCH_TARGET});
        AddText(caption, std::string(steppers[i].caption), colours.white,
                {.size = BODY_SIZE, .align = platform::HorizontalAlignment::Left});
        const float minusX = CONTENT_WIDTH - 2 * TOUCH_TARGET - VALUE_WIDTH;
        const bool steps = steppers[i].low != steppers[i].high; // else it only shows
        if (steps) {
            AddStepButton(row, "Less", minusX, "\u2212", colours, ref, i, -1);
        }
        SceneObject& value = row.CreateChild("Value");
        PlaceTopLeft(value, {minusX + TOUCH_TARGET, 0.0f}, {VALUE_WIDTH, TOUCH_TARGET});
        manager.values.push_back(
            AddText(value, "", colours.white,
                    {.size = NUMBER_SIZE, .weight = platform::FontWeight::SemiBold})
                .SelfRef<platform::Label>());
        if (steps) {
            AddStepButton(row, "More", CONTENT_WIDTH - TOUCH_TARGET, "+", colours, ref, i, 1);
        }
    }

    SceneObject& calibrate = AddRow(rows, "Calibrate", TOUCH_TARGET);
    SceneObject& note = calibrate.CreateChild("Note");
    PlaceTopLeft(note, {0.0f, 0.0f}, {CONTENT_WIDTH - CALIBRATE_WIDTH - GRID, TOUCH_TARGET});
    manager.calibrateNote =
        AddText(note, "Latency: tap along to measure", colours.white,
                {.size = 34.0f, .align = platform::HorizontalAlignment::Left, .wraps = true})
            .SelfRef<platform::Label>();
    SceneObject& pill = calibrate.CreateChild("Button");
    PlaceTopLeft(pill, {CONTENT_WIDTH - CALIBRATE_WIDTH, 0.0f}, {CALIBRATE_WIDTH, TOUCH_TARGET});
    SceneObject& plate = pill.CreateChild("Pill");
    PlaceTopLeft(plate, {0.0f, GRID}, {CALIBRATE_WIDTH, TOUCH_TARGET - 2 * GRID});
    AddBox(plate, colours.yellow, platform::SpriteImage::kPill);
    SceneObject& caption = pill.CreateChild("Caption");
    caption.AddComponent<platform::RectTransform>().Stretch();
    manager.calibrateCaption = AddText(caption, "CALIBRATE", colours.black,
                                       {.size = 44.0f, .weight = platform::FontWeight::Bold})
                                   .SelfRef<platform::Label>();
    pill.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
    auto& button = pill.AddComponent<platform::Button>();
    button.colours.fadeDuration = 0.0f;
    button.onClick = [ref] {
        if (PracticeSectionManager* section = ref.Get()) {
            section->CalibratePressed();
        }
    };

    SceneObject& log = AddRow(rows, "PracticeLog", LOG_HEIGHT);
    manager.logSummary =
        AddText(log, "", colours.white,
                {.size = BODY_SIZE, .align = platform::HorizontalAlignment::Left, .wraps = true})
            .SelfRef<platform::Label>();
}

} // namespace tamboro
