#include "app/scenes/hit_feedback_building.h"

#include "app/scenes/canvas_building.h"
#include "app/scenes/play_along_layout.h"
#include "app/screens/hit_feedback_controller.h"
#include "platform/ui.h"

#include <string>

namespace tamboro {
namespace {

using namespace layout;
using namespace layout::play;
using art::AddBox;
using art::AddText;
using art::PlaceTopLeft;
using platform::SceneObject;

/// Under each system's counting labels: each mark right under its note's slot and count.
constexpr float MARK_SIZE = 44.0f;
constexpr float MarksTop(int slot) {
    return CountRow(SystemOfSlot(slot)).Bottom() - GRID / 2.0f;
}
/// Between the export button and the play row, on the two caption lines that otherwise say
/// where an export went.
constexpr Band SUMMARY = EXPORT_NOTE;

} // namespace

void BuildHitFeedback(SceneObject& canvas, const TamboroColours& colours) {
    SceneObject& root = canvas.CreateChild("HitFeedback");
    root.AddComponent<platform::RectTransform>().Stretch();
    auto& controller = root.AddComponent<HitFeedbackController>();
    controller.markColour = colours.black;
    controller.chipMarkColour = colours.yellow;
    for (int slot = 0; slot < HitFeedbackController::kSlots; ++slot) {
        SceneObject& mark = root.CreateChild("Mark" + std::to_string(slot));
        const float centre = SlotCentreX(slot);
        PlaceTopLeft(mark, {centre - SLOT_PIXELS / 2.0f, MarksTop(slot)}, {SLOT_PIXELS, MARK_SIZE});
        SceneObject& chip = mark.CreateChild("Chip");
        chip.AddComponent<platform::RectTransform>().Stretch();
        auto& box = AddBox(chip, colours.black, platform::SpriteImage::kPill);
        chip.SetActive(false);
        SceneObject& glyph = mark.CreateChild("Glyph");
        glyph.AddComponent<platform::RectTransform>().Stretch();
        const auto index = static_cast<std::size_t>(slot);
        controller.marks[index] =
            AddText(glyph, "", colours.black, {.size = 40.0f, .weight = platform::FontWeight::Bold})
                .SelfRef<platform::Label>();
        controller.chips[index] = box.SelfRef<platform::SpriteImage>();
    }
    SceneObject& line = root.CreateChild("Summary");
    PlaceTopLeft(line, {SCREEN_MARGIN, SUMMARY.top}, {PLATE_WIDTH, SUMMARY.height});
    controller.summary =
        AddText(line, "", colours.black,
                {.size = 32.0f, .weight = platform::FontWeight::SemiBold, .wraps = true})
            .SelfRef<platform::Label>();
}

} // namespace tamboro
