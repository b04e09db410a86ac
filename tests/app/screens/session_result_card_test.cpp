#include "app/screens/session_result_card.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

TEST(SessionResultCard, BinsAreTenMillisecondsAroundTheBeatAndTheOuterOnesHoldTheRest) {
    const std::vector<std::pair<double, int>> cases = {{0.0, 6},   {4.9, 6},    {-4.9, 6},
                                                       {5.1, 7},   {-5.1, 5},   {59.0, 12},
                                                       {-59.0, 0}, {140.0, 12}, {-150.0, 0}};
    for (const auto& [offset, bin] : cases) {
        EXPECT_EQ(SessionResultCard::BinOf(offset), bin) << offset << " ms";
    }
}

// Two hi-hats (one early, one on time), a kick missed, a snare late: the histogram counts
// the three played, and each drum's row says how many of its strokes were hit.
TEST(SessionResultCard, CountsEachDrumsHitsAndTheOffsetsPlayed) {
    StrokeJudge judge;
    ASSERT_TRUE(judge.AddStroke({"hihat", 1.0, 0}));
    ASSERT_TRUE(judge.AddStroke({"kick", 1.0, 0}));
    ASSERT_TRUE(judge.AddStroke({"hihat", 1.5, 0}));
    ASSERT_TRUE(judge.AddStroke({"snare", 1.5, 0}));
    judge.AddHit({"hihat", 0.970, 100, HitInput::keyboard});
    judge.AddHit({"hihat", 1.502, 100, HitInput::keyboard});
    judge.AddHit({"snare", 1.545, 100, HitInput::keyboard});
    judge.Finish();

    const auto counts = SessionResultCard::Histogram(judge);
    EXPECT_EQ(counts[3], 1);  // -30 ms
    EXPECT_EQ(counts[6], 1);  // +2 ms
    EXPECT_EQ(counts[10], 1); // +45 ms
    int total = 0;
    for (const int count : counts) {
        total += count;
    }
    EXPECT_EQ(total, 3);
    EXPECT_EQ(SessionResultCard::VoiceLines(judge),
              (std::vector<std::string>{"hi-hat: 2 of 2 hit, -14 \u00B1 16 ms", "kick: 0 of 1 hit",
                                        "snare: 1 of 1 hit, +45 \u00B1 0 ms"}));
}

} // namespace
} // namespace tamboro
