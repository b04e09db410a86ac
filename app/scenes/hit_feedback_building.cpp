/*
 * Lays out the play-along feedback on a canvas: a mark per slot, a summary line, a microphone
 * meter and a result card. Nothing is judged or measured here. The code creates the boxes and
 * labels, places them, and stores references to them in three controller components, which hold
 * what they need to update the display later. The chips, the meter and the card start inactive,
 * and their controllers sit on other objects that this code leaves active.
 */
#include "app/scenes/hit_feedback_building.h"

#include "app/scenes/canvas_building.h"
#include "app/scenes/play_along_layout.h"
#include "app/screens/hit_feedback_controller.h"
#include "app/screens/microphone_meter_controller.h"
#include "app/screens/session_result_card.h"
#include "platform/ui.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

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
// The slot's system picks the count row, so marks of different systems get different heights. The
// top lies half a grid step above the row's bottom edge, which tucks the mark close under the
// count.
constexpr float MarksTop(int slot) {
    return CountRow(SystemOfSlot(slot)).Bottom() - GRID / 2.0f;
}
/// Between the export button and the play row, on the two caption lines that otherwise say
/// where an export went.
constexpr Band SUMMARY = EXPORT_NOTE;
constexpr float CARD_PADDING = 32.0f;
constexpr float CARD_ROW = 52.0f;
// Measured from the card's top, and has to stay below the drum rows. These start at 32 + 72 = 104
// and take 52 each, so five rows end at 364, while a sixth would end at 416 and run into the
// histogram.
constexpr float HISTOGRAM_TOP = 400.0f;
constexpr float HISTOGRAM_HEIGHT = 150.0f;

// The session's result: a heading, a row per drum and the offsets' histogram with its axis.
void BuildResultCard(SceneObject& root, const TamboroColours& colours) {
    SceneObject& card = root.CreateChild("ResultCard");
    PlaceTopLeft(card, {SCREEN_MARGIN, RESULT_CARD.top}, {PLATE_WIDTH, RESULT_CARD.height});
    AddBox(card, colours.black, 24.0f).SetRaycastTarget(true); // takes the taps that dismiss it
    // Sits on the root instead of the card, so deactivating the card does not deactivate the
    // component that has to show it again.
    auto& result = root.AddComponent<SessionResultCard>();
    result.card = card.Self();
    // A tap anywhere on the card puts it away, as its close control does.
    const platform::Ref<SessionResultCard> dismiss = result.SelfRef<SessionResultCard>();
    // Shared by the card's own button and the close control. It keeps a reference that is looked
    // up at each tap, so a tap after the component is gone does nothing.
    const auto putAway = [dismiss] {
        if (SessionResultCard* shown = dismiss.Get()) {
            shown->Dismiss();
        }
    };
    auto& cardButton = card.AddComponent<platform::Button>();
    cardButton.colours.fadeDuration = 0.0f;
    cardButton.onClick = putAway;
    const float inner = PLATE_WIDTH - 2.0f * CARD_PADDING;
    SceneObject& heading = card.CreateChild("Heading");
    // Clear of the close control in the corner.
    PlaceTopLeft(heading, {CARD_PADDING, CARD_PADDING},
                 {PLATE_WIDTH - CARD_PADDING - TOUCH_TARGET, 60.0f});
    result.title = AddText(heading, "", colours.yellow,
                           {.size = 40.0f,
                            .weight = platform::FontWeight::Bold,
                            .align = platform::HorizontalAlignment::Left})
                       .SelfRef<platform::Label>();
    for (int row = 0; row < SessionResultCard::VOICE_ROWS; ++row) {
        SceneObject& line = card.CreateChild("Drum" + std::to_string(row));
        PlaceTopLeft(line,
                     {CARD_PADDING, CARD_PADDING + 72.0f + static_cast<float>(row) * CARD_ROW},
                     {inner, CARD_ROW});
        result.voiceRows[static_cast<std::size_t>(row)] =
            AddText(line, "", colours.white,
                    {.size = 34.0f, .align = platform::HorizontalAlignment::Left})
                .SelfRef<platform::Label>();
    }
    // The bins split the padded width evenly, so the histogram lines up with the drum rows above
    // it.
    const float binWidth = inner / static_cast<float>(SessionResultCard::BINS);
    // The component gets the baseline and the full height because it resizes the bars itself. The
    // baseline is 400 + 150 = 550, measured down from the card's top.
    result.barsBottom = HISTOGRAM_TOP + HISTOGRAM_HEIGHT;
    result.barsHeight = HISTOGRAM_HEIGHT;
    for (int bin = 0; bin < SessionResultCard::BINS; ++bin) {
        SceneObject& bar = card.CreateChild("Bin" + std::to_string(bin));
        // Each bar starts as a 4 high stub from 546 to 550, standing on the baseline. The inset of
        // 3 on both sides leaves a gap of 6 between neighbours.
        PlaceTopLeft(bar,
                     {CARD_PADDING + static_cast<float>(bin) * binWidth + 3.0f,
                      HISTOGRAM_TOP + HISTOGRAM_HEIGHT - 4.0f},
                     {binWidth - 6.0f, 4.0f});
        // Colours the middle bin and two on either side. This is symmetric only for an odd bin
        // count: with 21 bins, bins 8 to 12 surround the centre bin 10, while with 20 the same
        // five would sit half a bin to the right.
        const bool onTime = std::abs(bin - SessionResultCard::BINS / 2) <= 2;
        result.bars[static_cast<std::size_t>(bin)] =
            AddBox(bar, onTime ? colours.yellow : colours.white).SelfRef<platform::SpriteImage>();
    }
    const float axisTop = HISTOGRAM_TOP + HISTOGRAM_HEIGHT + 8.0f;
    // The 60 ms limits are plain text here, so a change to the range the bins cover needs a change
    // to these labels too. The number beside each text is its position along the axis, from 0 at
    // the left to 1 at the right.
    const std::array<std::pair<const char*, float>, 3> ticks{
        {{"60 ms early", 0.0f}, {"on the beat", 0.5f}, {"60 ms late", 1.0f}}};
    for (const auto& [text, at] : ticks) {
        SceneObject& tick = card.CreateChild(std::string("Axis ") + text);
        const float width = 260.0f;
        // Scaling by the width left over keeps all three labels inside the histogram: at 0 the box
        // starts at its left edge, and at 1 it ends at its right edge. The alignment below then
        // puts the outer texts flush with those edges. Comparing floats with == works because 0
        // and 1 are stored exactly.
        PlaceTopLeft(tick, {CARD_PADDING + at * (inner - width), axisTop}, {width, 48.0f});
        AddText(tick, text, colours.white,
                {.size = 30.0f,
                 .align = at == 0.0f   ? platform::HorizontalAlignment::Left
                          : at == 1.0f ? platform::HorizontalAlignment::Right
                                       : platform::HorizontalAlignment::Centre});
    }
    SceneObject& close = card.CreateChild("Close");
    PlaceTopLeft(close, {PLATE_WIDTH - TOUCH_TARGET, 0.0f}, {TOUCH_TARGET, TOUCH_TARGET});
    art::AddIconButton(close, "icons/close.svg", 72.0f, TamboroColour::White,
                       TamboroColour::Yellow);
    // AddIconButton has to run first, since the button it adds is fetched here and used without a
    // null check.
    close.GetComponent<platform::Button>()->onClick = putAway;
    card.SetActive(false);
}

// The microphone's level under the second system's clef, on the paper: a white track in a
// black hairline, filled black from the left, a black50 tick at the quietest stroke.
void BuildMicrophoneMeter(SceneObject& root, const TamboroColours& colours) {
    SceneObject& holder = root.CreateChild("MicrophoneMeter");
    // The holder and the meter both stretch over their parent, so the positions below are still
    // measured from the canvas's corner.
    holder.AddComponent<platform::RectTransform>().Stretch();
    auto& controller = holder.AddComponent<MicrophoneMeterController>();
    SceneObject& meter = holder.CreateChild("Meter");
    meter.AddComponent<platform::RectTransform>().Stretch();
    controller.meter = meter.Self();
    SceneObject& caption = meter.CreateChild("Caption");
    PlaceTopLeft(caption, {MIC_METER_LEFT, MicMeterCaption().top},
                 {MIC_METER_WIDTH, MicMeterCaption().height});
    AddText(caption, "MIC", colours.black,
            {.size = 34.0f,
             .weight = platform::FontWeight::SemiBold,
             .align = platform::HorizontalAlignment::Left});
    constexpr float hairline = 3.0f;
    SceneObject& edge = meter.CreateChild("Edge");
    PlaceTopLeft(edge, {MIC_METER_LEFT, MicMeterBar().top},
                 {MIC_METER_WIDTH, MicMeterBar().height});
    AddBox(edge, colours.black, 4.0f);
    SceneObject& track = edge.CreateChild("Track");
    // Inset by the hairline on all four sides, so the black box behind shows as a thin frame.
    PlaceTopLeft(track, {hairline, hairline},
                 {MIC_METER_WIDTH - 2.0f * hairline, MicMeterBar().height - 2.0f * hairline});
    controller.track = AddBox(track, colours.white, 2.0f).SelfRef<platform::SpriteImage>();
    controller.restColour = colours.white;
    controller.strokeColour = colours.yellow;
    // The track's inner width, which is the length of a full bar. The fill starts at width 0 and
    // the tick is placed on the same length, so all three must change together.
    controller.barWidth = MIC_METER_WIDTH - 2.0f * hairline;
    SceneObject& fill = track.CreateChild("Fill");
    controller.fill =
        PlaceTopLeft(fill, {0.0f, 0.0f}, {0.0f, MicMeterBar().height - 2.0f * hairline})
            .SelfRef<platform::RectTransform>();
    AddBox(fill, colours.black, 2.0f);
    SceneObject& tick = track.CreateChild("QuietestStroke");
    // Uses the controller's own conversion from decibels to a fraction of the bar. Half the
    // hairline is then taken off to centre the tick: at a fraction of 0.25 on a bar 200 wide, the
    // centre is at 50 and the left edge at 48.5.
    const float at = controller.barWidth * MicrophoneMeterController::Fraction(
                                               MicrophoneMeterController::QUIETEST_STROKE_DB);
    PlaceTopLeft(tick, {at - hairline / 2.0f, 0.0f},
                 {hairline, MicMeterBar().height - 2.0f * hairline});
    AddBox(tick, colours.black50);
    meter.SetActive(false);
}

} // namespace

void BuildHitFeedback(SceneObject& canvas, const TamboroColours& colours) {
    SceneObject& root = canvas.CreateChild("HitFeedback");
    root.AddComponent<platform::RectTransform>().Stretch();
    auto& controller = root.AddComponent<HitFeedbackController>();
    controller.markColour = colours.black;
    controller.chipMarkColour = colours.yellow;
    for (int slot = 0; slot < HitFeedbackController::SLOTS; ++slot) {
        SceneObject& mark = root.CreateChild("Mark" + std::to_string(slot));
        const float centre = SlotCentreX(slot);
        // The box is one slot wide and centred on the slot, so the mark stays under its note
        // whatever its text.
        PlaceTopLeft(mark, {centre - SLOT_PIXELS / 2.0f, MarksTop(slot)}, {SLOT_PIXELS, MARK_SIZE});
        // Chip and glyph are separate children, so the chip can be hidden while the mark's text
        // stays visible.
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
        // Marks and chips share the slot as index, so entry 3 of both arrays belongs to the same
        // note.
        controller.chips[index] = box.SelfRef<platform::SpriteImage>();
    }
    SceneObject& line = root.CreateChild("Summary");
    PlaceTopLeft(line, {SCREEN_MARGIN, SUMMARY.top}, {PLATE_WIDTH, SUMMARY.height});
    controller.summary =
        AddText(line, "", colours.black,
                {.size = 32.0f, .weight = platform::FontWeight::SemiBold, .wraps = true})
            .SelfRef<platform::Label>();
    BuildMicrophoneMeter(root, colours);
    BuildResultCard(root, colours);
}

} // namespace tamboro
