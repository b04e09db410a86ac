/*
 * Puts two pill buttons and a status line on a canvas. The buttons hold no pointer to what they
 * drive: each press looks up the current activator instance and passes the press on, so the canvas
 * can be built before those instances exist. The status label starts empty and is handed to a
 * controller on the same object.
 */
#include "app/scenes/practice_strip_building.h"

#include "app/scenes/canvas_building.h"
#include "app/scenes/play_along_layout.h"
#include "app/screens/popup_menu_activator.h"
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

// Looks up the spinner activator and its tempo controller anew on each tap; if either is null the
// tap does nothing.
void PassTapToTempoSpinner() {
    const SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance();
    if (BPMController* tempo = spinners != nullptr ? spinners->bpmController.Get() : nullptr) {
        tempo->TapTempoPressed();
    }
}

void OpenPracticePopup() {
    if (PopupMenuActivator* popups = PopupMenuActivator::Instance()) {
        popups->PracticePressed(nullptr);
    }
}

// A black pill with a white caption, as tall as the main screen's secondary pills.
platform::Button& AddPillButton(SceneObject& canvas, const std::string& name, const char* text,
                                float left, float width, const TamboroColours& colours) {
    // The outer object carries the button, while the black shape and the caption are children
    // stretched to its size. Callers choose only the horizontal place, since top and height come
    // from THUMB_PILLS.
    SceneObject& object = canvas.CreateChild(name);
    PlaceTopLeft(object, {left, THUMB_PILLS.top}, {width, THUMB_PILLS.height});
    SceneObject& pill = object.CreateChild("Pill");
    pill.AddComponent<platform::RectTransform>().Stretch();
    AddBox(pill, colours.black, platform::SpriteImage::kPill);
    SceneObject& caption = object.CreateChild("Caption");
    caption.AddComponent<platform::RectTransform>().Stretch();
    AddText(caption, text, colours.white,
            {.size = SECONDARY_LABEL_SIZE, .weight = platform::FontWeight::Bold})
        .SetLetterSpacing(BUTTON_TRACKING);
    // Alpha zero keeps this image from showing, so the pill's look comes from its children alone.
    object.AddComponent<platform::SpriteImage>().SetColour(glm::vec4(0.0f));
    auto& button = object.AddComponent<platform::Button>();
    button.colours.fadeDuration = 0.0f;
    return button;
}

} // namespace

void BuildPracticeStrip(SceneObject& canvas, const TamboroColours& colours) {
    // Either side of the play button, where the thumb rests.
    AddPillButton(canvas, "TapTempoButton", "TAP", SCREEN_MARGIN, THUMB_PILL_WIDTH, colours)
        .onClick = [] { PassTapToTempoSpinner(); };
    // Measured back from the right edge to mirror the left pill: with a reference width of 1000, a
    // margin of 50 and a pill of 200, left would be 750.
    AddPillButton(canvas, "PracticeButton", "PRACTICE",
                  REFERENCE_WIDTH - SCREEN_MARGIN - THUMB_PILL_WIDTH, THUMB_PILL_WIDTH, colours)
        .onClick = [] { OpenPracticePopup(); };

    SceneObject& status = canvas.CreateChild("PracticeStatus");
    PlaceTopLeft(status, {SCREEN_MARGIN, STATUS.top}, {PLATE_WIDTH, STATUS.height});
    auto& controller = status.AddComponent<PracticeStatusController>();
    controller.label =
        AddText(status, "", colours.black,
                {.size = 40.0f, .weight = platform::FontWeight::SemiBold, .wraps = true})
            .SelfRef<platform::Label>();
}

} // namespace tamboro
