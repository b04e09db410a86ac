/*
 * Builds the rows of the practice popup: two totals, a bar chart and a tempo text. Everything is
 * created empty. The builder adds a controller to the popup, stores refs to the labels and bars in
 * it, and hands over the chart's measurements, so the controller can later fill in texts and bar
 * heights without knowing the layout. Rows are created from top to bottom under one parent, while
 * the controller sits on the popup object itself.
 */
#include "app/scenes/practice_popup_building.h"

#include "app/scenes/canvas_building.h"
#include "app/scenes/main_screen_layout.h"
#include "app/screens/practice_popup_controller.h"
#include "app/ui/tamboro_colours.h"
#include "platform/ui.h"

#include <fmt/format.h>
#include <string>

namespace tamboro {
namespace {

using art::AddBox;
using art::AddText;
using art::PlaceTopLeft;
using platform::HorizontalAlignment;
using platform::SceneObject;
using namespace layout;

constexpr float CAPTION_SIZE = 34.0f;
constexpr float VALUE_SIZE = 56.0f;
constexpr float BODY_SIZE = 44.0f;
// The caption line takes 56 of this and leaves 88 for the large value under it.
constexpr float TOTALS_HEIGHT = 144.0f;
constexpr float HEADING_HEIGHT = 72.0f;
constexpr float CHART_HEIGHT = 432.0f; // the chart row: values, bars and weekdays
constexpr float CHART_LABEL = 56.0f;   // the line of a bar's minutes, and of its weekday
constexpr float BAR_GAP = GRID;        // between two bars
constexpr float MINIMUM_BAR = 4.0f;    // a day without practice: a sliver on the baseline
constexpr float TEMPO_ROWS_HEIGHT = 480.0f;

// Only the size is set, not a position: stacking the rows is left to `rows`, so the order of the
// calls matters.
SceneObject& AddRow(SceneObject& rows, const std::string& name, float width, float height) {
    SceneObject& row = rows.CreateChild(name);
    row.AddComponent<platform::RectTransform>().SetSizeDelta({width, height});
    return row;
}

// A caption above a large value, in one half of the totals row.
platform::Label& AddTotal(SceneObject& row, const std::string& caption, float left, float width,
                          const TamboroColours& colours) {
    // The caption also forms the child names, as in "TodayCaption" and "TodayValue", so rewording
    // a caption renames its objects.
    SceneObject& captionObject = row.CreateChild(caption + "Caption");
    PlaceTopLeft(captionObject, {left, 0.0f}, {width, CHART_LABEL});
    AddText(captionObject, caption, colours.white,
            {.size = CAPTION_SIZE,
             .weight = platform::FontWeight::Medium,
             .align = HorizontalAlignment::Left});
    SceneObject& valueObject = row.CreateChild(caption + "Value");
    PlaceTopLeft(valueObject, {left, CHART_LABEL}, {width, TOTALS_HEIGHT - CHART_LABEL});
    return AddText(valueObject, "", colours.yellow,
                   {.size = VALUE_SIZE,
                    .weight = platform::FontWeight::SemiBold,
                    .align = HorizontalAlignment::Left});
}

void AddHeading(SceneObject& rows, const std::string& name, const std::string& text, float width,
                const TamboroColours& colours) {
    SceneObject& heading = AddRow(rows, name, width, HEADING_HEIGHT);
    AddText(heading, text, colours.white,
            {.size = BODY_SIZE,
             .weight = platform::FontWeight::SemiBold,
             .align = HorizontalAlignment::Left});
}

// Seven columns: the day's minutes over its bar, the bar standing on a baseline, the weekday
// under it. The controller sizes the bars each time the popup opens.
void BuildChart(SceneObject& rows, float width, const TamboroColours& colours,
                PracticePopupController& controller) {
    SceneObject& chart = AddRow(rows, "Chart", width, CHART_HEIGHT);
    // Seven columns have only six gaps between them, so one gap is added to the width before
    // dividing and taken off each column after. With a width of 684 and a gap of 16, 700 / 7 - 16
    // gives 84, and 7 * 84 + 6 * 16 fills 684 again. The width must exceed six gaps for a column
    // to have any width.
    const float column = (width + BAR_GAP) / PRACTICE_CHART_DAYS - BAR_GAP;
    const float barsHeight = CHART_HEIGHT - 2.0f * CHART_LABEL;
    // The line covers 374 to 376 from the row's top, directly above the weekday text, which starts
    // at 376.
    SceneObject& baseline = chart.CreateChild("Baseline");
    PlaceTopLeft(baseline, {0.0f, CHART_HEIGHT - CHART_LABEL - 2.0f}, {width, 2.0f});
    AddBox(baseline, colours.white50);
    for (std::size_t i = 0; i < PRACTICE_CHART_DAYS; ++i) {
        const float left = static_cast<float>(i) * (column + BAR_GAP);
        SceneObject& day = chart.CreateChild(fmt::format("Day{}", i));
        PlaceTopLeft(day, {left, 0.0f}, {column, CHART_HEIGHT});

        SceneObject& value = day.CreateChild("Minutes");
        PlaceTopLeft(value, {0.0f, 0.0f}, {column, CHART_LABEL});
        // The same index `i` ties a day's minutes, bar and weekday together, so the controller
        // must fill all three in one order, left to right.
        controller.valueLabels.at(i) =
            AddText(value, "", colours.white,
                    {.size = CAPTION_SIZE, .weight = platform::FontWeight::Medium})
                .SelfRef<platform::Label>();

        SceneObject& area = day.CreateChild("BarArea");
        // Starts at 56 under the minutes and is 318 high, so it ends at 374 where the baseline
        // begins and no bar covers the line.
        PlaceTopLeft(area, {0.0f, CHART_LABEL}, {column, barsHeight - 2.0f});
        SceneObject& bar = area.CreateChild("Bar");
        platform::RectTransform& barRect = bar.AddComponent<platform::RectTransform>();
        // Anchored at the middle of the area's bottom edge, so a change of height leaves the bar's
        // foot on the baseline.
        barRect.Place({0.5f, 0.0f}, {column, MINIMUM_BAR});
        AddBox(bar, colours.yellow, 8.0f);
        controller.bars.at(i) = barRect.SelfRef<platform::RectTransform>();

        SceneObject& weekday = day.CreateChild("Weekday");
        PlaceTopLeft(weekday, {0.0f, CHART_HEIGHT - CHART_LABEL}, {column, CHART_LABEL});
        controller.dayLabels.at(i) =
            AddText(weekday, "", colours.white,
                    {.size = CAPTION_SIZE, .weight = platform::FontWeight::Medium})
                .SelfRef<platform::Label>();
    }
    controller.barWidth = column;
    // The tallest bar the controller may draw: the area's 318 less one grid step, which keeps a
    // full bar clear of its minutes.
    controller.chartHeight = barsHeight - 2.0f - GRID;
    controller.minimumBar = MINIMUM_BAR;
}

} // namespace

PracticePopupController& BuildPracticeContent(SceneObject& rows, SceneObject& popup, float width,
                                              const TamboroColours& colours) {
    auto& controller = popup.AddComponent<PracticePopupController>();
    SceneObject& totals = AddRow(rows, "Totals", width, TOTALS_HEIGHT);
    // The halves share one grid step between them: the second starts at half + GRID and ends
    // exactly at `width`.
    const float half = (width - GRID) / 2.0f;
    controller.todayLabel =
        AddTotal(totals, "Today", 0.0f, half, colours).SelfRef<platform::Label>();
    controller.weekLabel =
        AddTotal(totals, "This week", half + GRID, half, colours).SelfRef<platform::Label>();

    AddHeading(rows, "ChartHeading", "Minutes, last seven days", width, colours);
    BuildChart(rows, width, colours, controller);

    AddHeading(rows, "TempoHeading", "Highest tempo", width, colours);
    SceneObject& tempos = AddRow(rows, "Tempos", width, TEMPO_ROWS_HEIGHT);
    platform::Label& tempoText =
        AddText(tempos, "", colours.white,
                {.size = BODY_SIZE, .align = HorizontalAlignment::Left, .wraps = true});
    // Sets the vertical side too, so a short list starts right under its heading; the horizontal
    // side has to be passed again.
    tempoText.SetAlignment(HorizontalAlignment::Left, platform::VerticalAlignment::Top);
    controller.tempoLabel = tempoText.SelfRef<platform::Label>();
    return controller;
}

} // namespace tamboro
