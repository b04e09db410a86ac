#include "app/scenes/practice_strip_building.h"

#include "app/scenes/canvas_building.h"
#include "app/scenes/play_along_layout.h"
#include "app/screens/practice_status_controller.h"
#include "app/spinners/bpm_controller.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/tamboro_colours.h"
#include "platform/ui.h"

namespace tamboro {
namespace {

using platform::SceneObject;
using namespace layout;
using namespace layout::play;
using art::AddBox;
using art::AddText;
using art::PlaceTopLeft;

/// Under the top bar, clear of the tempo drum's neighbour faces and above the plate.
constexpr float TAP_WIDTH = 216.0f;
constexpr Band TAP_ROW{PLATE.top - GRID / 2.0f - TOUCH_TARGET, TOUCH_TARGET};
/// Between the slot labels and the play button.
constexpr Band STATUS{LABELS.Bottom() + GRID, 192.0f};

void PassTapToTempoSpinner() {
    const SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance();
    if (BPMController* tempo = spinners != nullptr ? spinners->bpmController.Get() : nullptr) {
        tempo->TapTempoPressed();
    }
}

} // namespace

void BuildPracticeStrip(SceneObject& canvas, const TamboroColours& colours) {
    SceneObject& tap = canvas.CreateChild("TapTempoButton");
    PlaceTopLeft(tap, {SCREEN_MARGIN, TAP_ROW.top}, {TAP_WIDTH, TAP_ROW.height});
    SceneObject& pill = tap.CreateChild("Pill");
    PlaceTopLeft(pill, {0.0f, GRID}, {TAP_WIDTH, TOUCH_TARGET - 2.0f * GRID});
    AddBox(pill, colours.black, platform::SpriteImage::kPill);
    SceneObject& caption = tap.CreateChild("Caption");
    caption.AddComponent<platform::RectTransform>().Stretch();
    AddText(caption, "TAP", colours.yellow, {.size = 48.0f, .weight = platform::FontWeight::Bold});
    tap.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
    auto& button = tap.AddComponent<platform::Button>();
    button.colours.fadeDuration = 0.0f;
    button.onClick = [] { PassTapToTempoSpinner(); };

    SceneObject& status = canvas.CreateChild("PracticeStatus");
    PlaceTopLeft(status, {SCREEN_MARGIN, STATUS.top}, {PLATE_WIDTH, STATUS.height});
    auto& controller = status.AddComponent<PracticeStatusController>();
    controller.label =
        AddText(status, "", colours.black,
                {.size = 44.0f, .weight = platform::FontWeight::SemiBold, .wraps = true})
            .SelfRef<platform::Label>();
}

} // namespace tamboro
