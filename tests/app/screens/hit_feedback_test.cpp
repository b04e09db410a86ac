/*
 * Checks the text and colours of the play-along feedback without running the app. The first two
 * tests call static functions of HitFeedbackController with hand-built judgements and statistics.
 * The last loads the shipped palette and puts its colours through two local helpers, Luminance and
 * Contrast, so a palette edit that makes text hard to read fails here.
 */
#include "app/screens/hit_feedback_controller.h"
#include "app/ui/tamboro_colours.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace tamboro {
namespace {

Judgement Judged(Grade grade, double offsetMs) {
    return Judgement{grade, offsetMs, std::nullopt, true};
}

TEST(HitFeedback, ASlotShowsTheWorstOfItsStrokes) {
    using Case = std::pair<std::vector<Judgement>, std::optional<Grade>>;
    // An empty slot and an unjudged stroke both give no grade. The last case puts the miss first,
    // so taking the final stroke's grade would fail.
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{Judgement{}}, std::nullopt}, // still open
        {{Judged(Grade::perfect, 3), Judged(Grade::good, 30)}, Grade::good},
        {{Judged(Grade::early, -60), Judged(Grade::late, 90)}, Grade::late},
        {{Judged(Grade::missed, 0), Judged(Grade::perfect, 1)}, Grade::missed},
    };
    for (const auto& [judgements, grade] : cases) {
        EXPECT_EQ(HitFeedbackController::SlotGrade(judgements), grade);
    }
}

TEST(HitFeedback, EachGradeHasItsOwnMarkAndOnlyEarlyAndLateSitOnAChip) {
    const Grade grades[] = {Grade::perfect, Grade::good, Grade::early, Grade::late, Grade::missed};
    std::vector<std::string> marks;
    for (const Grade grade : grades) {
        const std::string mark = HitFeedbackController::MarkText(grade);
        EXPECT_FALSE(mark.empty());
        // The mark is counted before it is added, so a hit means an earlier grade already uses it.
        EXPECT_EQ(std::count(marks.begin(), marks.end(), mark), 0) << mark;
        marks.push_back(mark);
        EXPECT_EQ(HitFeedbackController::OnChip(grade),
                  grade == Grade::early || grade == Grade::late);
    }
    // The bar index is zero-based, so 2 prints as 3, and 87.5 rounds up to 88.
    EXPECT_EQ(HitFeedbackController::BarLine(
                  2, {.onTimePercent = 87.5, .meanOffsetMs = 4.2, .spreadMs = 9.4}, 12),
              "Bar 3: 88 % on time, +4 \u00B1 9 ms \u00B7 streak 12");
}

// Relative luminance: each sRGB channel is made linear before weighting, and alpha is ignored.
double Luminance(const glm::vec4& colour) {
    const auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// The lighter colour goes on top, so argument order does not matter.
double Contrast(const glm::vec4& a, const glm::vec4& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The marks are black on the white plate, or yellow on a black chip; the summary is black on
// the screen's light yellow: each at least 4.5:1.
TEST(HitFeedback, MarksAndSummaryReadAgainstTheirBackgrounds) {
    const TamboroColours colours = LoadTamboroColours(ShippedPalettePath());
    EXPECT_GE(Contrast(colours.black, colours.white), 4.5);
    EXPECT_GE(Contrast(colours.yellow, colours.black), 4.5);
    EXPECT_GE(Contrast(colours.black, colours.lightYellow), 4.5);
}

} // namespace
} // namespace tamboro
