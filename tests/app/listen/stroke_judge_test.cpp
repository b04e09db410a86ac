/*
 * Plays strokes and hits into StrokeJudge and reads back grades, summaries and streaks. Strokes go
 * in with a voice, a time in seconds and a bar; a hit is then matched to a stroke near it. A hit
 * that ends up without a stroke counts as an extra, and a stroke without a hit is missed once its
 * window has closed. CloseUntil closes the windows that ended by a given time, and Finish closes
 * those still open. Offsets are in milliseconds, negative when the hit came early.
 */
#include "app/listen/stroke_judge.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

struct GradeCase {
    std::string name;
    double offsetMs;
    Grade grade;
};

class GradeOfOffset : public testing::TestWithParam<GradeCase> {};

TEST_P(GradeOfOffset, FollowsTheWindows) {
    StrokeJudge judge;
    ASSERT_TRUE(judge.AddStroke({"snare", 2.0, 0}));
    judge.AddHit({"snare", 2.0 + GetParam().offsetMs / 1000.0, 100, HitInput::keyboard});
    judge.Finish();
    EXPECT_EQ(judge.Judgements()[0].grade, GetParam().grade);
    if (GetParam().grade != Grade::missed) {
        EXPECT_NEAR(judge.Judgements()[0].offsetMs, GetParam().offsetMs, 1e-9);
        EXPECT_EQ(judge.Extras(), 0u);
    } else {
        // The hit was too far off to play the stroke, so one attempt shows up twice, as a miss and
        // as an extra.
        EXPECT_EQ(judge.Extras(), 1u);
    }
}

// The cases put the edges at 20 ms for perfect, 40 for good and 150 for early or late, with the
// edge itself in the better grade. A sum such as 2.0 + 0.020 is not exact in binary, so the
// comparison at an edge has to bear a tiny rounding error.
INSTANTIATE_TEST_SUITE_P(Offsets, GradeOfOffset,
                         testing::Values(GradeCase{"OnTheStroke", 0.0, Grade::perfect},
                                         GradeCase{"PerfectEdgeLate", 20.0, Grade::perfect},
                                         GradeCase{"PerfectEdgeEarly", -20.0, Grade::perfect},
                                         GradeCase{"GoodLate", 20.5, Grade::good},
                                         GradeCase{"GoodEdgeEarly", -40.0, Grade::good},
                                         GradeCase{"Early", -40.5, Grade::early},
                                         GradeCase{"Late", 120.0, Grade::late},
                                         GradeCase{"LateAtTheWindowsEdge", 150.0, Grade::late},
                                         GradeCase{"BeyondTheWindow", 151.0, Grade::missed},
                                         GradeCase{"FarEarly", -400.0, Grade::missed}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST(StrokeJudge, AHitPlaysOnlyAStrokeOfItsVoice) {
    StrokeJudge judge;
    judge.AddStroke({"kick", 1.0, 0});
    judge.AddStroke({"hihat", 1.0, 0});
    EXPECT_EQ(judge.AddHit({"snare", 1.0, 100, HitInput::midi}), std::nullopt);
    // The index returned counts strokes in the order they were added: both fall at 1.0, and the
    // hi-hat is the second.
    EXPECT_EQ(judge.AddHit({"hihat", 1.01, 100, HitInput::midi}), std::optional<std::size_t>(1));
    judge.Finish();
    EXPECT_EQ(judge.Judgements()[0].grade, Grade::missed);
    EXPECT_EQ(judge.Judgements()[1].grade, Grade::perfect);
    EXPECT_EQ(judge.Extras(), 1u);
}

TEST(StrokeJudge, AnyVoiceTakesEveryHit) {
    StrokeJudge judge;
    judge.AddStroke({ANY_VOICE, 1.0, 0});
    judge.AddStroke({ANY_VOICE, 1.5, 0});
    judge.AddHit({ANY_VOICE, 1.003, 100, HitInput::microphone});
    judge.AddHit({"snare", 1.49, 100, HitInput::keyboard});
    judge.Finish();
    EXPECT_EQ(judge.Summary().perfect, 2u);
}

// A hit of no drum in particular (the microphone's) plays the nearest stroke of whichever
// drum, within that drum's windows; the drums' own hits still play only their own.
TEST(StrokeJudge, AnAnyStrokeHitPlaysTheNearestStrokeOfAnyDrum) {
    StrokeJudge judge;
    judge.AddStroke({"kick", 1.0, 0});
    judge.AddStroke({"hihat", 1.25, 0});
    judge.AddStroke({"snare", 1.5, 0});
    judge.AddStroke({"hihat", 1.75, 0});
    EXPECT_EQ(judge.AddHit({ANY_VOICE, 1.008, 100, HitInput::microphone}),
              std::optional<std::size_t>(0));
    // 1.40 lies 150 ms after the hi-hat and 100 ms before the snare, so it plays the snare 100 ms
    // early.
    EXPECT_EQ(judge.AddHit({ANY_VOICE, 1.40, 100, HitInput::microphone}),
              std::optional<std::size_t>(2))
        << "nearer the snare than the hi-hat before it";
    EXPECT_EQ(judge.AddHit({"kick", 1.75, 100, HitInput::keyboard}), std::nullopt);
    EXPECT_EQ(judge.AddHit({ANY_VOICE, 2.5, 100, HitInput::microphone}), std::nullopt)
        << "past every window";
    judge.Finish();
    EXPECT_EQ(judge.Judgements()[0].grade, Grade::perfect);
    EXPECT_EQ(judge.Judgements()[1].grade, Grade::missed);
    EXPECT_EQ(judge.Judgements()[2].grade, Grade::early);
    EXPECT_EQ(judge.Judgements()[3].grade, Grade::missed);
    // The hit named no drum, so it is tallied under the voice of the stroke it played.
    EXPECT_EQ(judge.VoiceSummary("snare").early, 1u);
    EXPECT_EQ(judge.Extras(), 2u);
}

// Sixteenths at 120 bpm lie 125 ms apart: a hit 70 ms late is past the midpoint and plays
// the next stroke early.
TEST(StrokeJudge, WindowsMeetHalfwayBetweenNeighbours) {
    StrokeJudge judge;
    judge.AddStroke({"hihat", 1.0, 0});
    judge.AddStroke({"hihat", 1.125, 0});
    // Measured from the first stroke this would be 70 ms late, well inside 150 ms; only the cut at
    // the midpoint, 1.0625, hands it on to the second.
    EXPECT_EQ(judge.AddHit({"hihat", 1.070, 100, HitInput::midi}), std::optional<std::size_t>(1));
    judge.Finish();
    EXPECT_EQ(judge.Judgements()[0].grade, Grade::missed);
    EXPECT_EQ(judge.Judgements()[1].grade, Grade::early);
    EXPECT_NEAR(judge.Judgements()[1].offsetMs, -55.0, 1e-9);
}

TEST(StrokeJudge, TheCloserOfTwoHitsPlaysTheStroke) {
    StrokeJudge judge;
    judge.AddStroke({"snare", 1.0, 0});
    // This hit is 70 ms early and would play the stroke if it were alone, but the next is only 5
    // ms off and wins it. The third, 30 ms late, is farther away and changes nothing. Both losers
    // count as extras.
    judge.AddHit({"snare", 0.93, 100, HitInput::midi});
    judge.AddHit({"snare", 1.005, 100, HitInput::midi});
    judge.AddHit({"snare", 1.03, 100, HitInput::midi});
    judge.Finish();
    EXPECT_EQ(judge.Judgements()[0].grade, Grade::perfect);
    EXPECT_EQ(judge.Judgements()[0].hit, std::optional<std::size_t>(1));
    EXPECT_EQ(judge.Extras(), 2u);
}

TEST(StrokeJudge, EachInputsLatencyIsTakenOff) {
    StrokeJudge judge;
    // Latency is subtracted from the time of the hit: 1.030 - 0.030 gives 1.0, and with the
    // negative value 1.990 + 0.010 gives 2.0.
    judge.SetLatencyMs(HitInput::microphone, 30.0);
    judge.SetLatencyMs(HitInput::keyboard, -10.0);
    judge.AddStroke({ANY_VOICE, 1.0, 0});
    judge.AddStroke({ANY_VOICE, 2.0, 0});
    judge.AddHit({ANY_VOICE, 1.030, 100, HitInput::microphone});
    judge.AddHit({ANY_VOICE, 1.990, 100, HitInput::keyboard});
    judge.Finish();
    EXPECT_NEAR(judge.Judgements()[0].offsetMs, 0.0, 1e-9);
    EXPECT_NEAR(judge.Judgements()[1].offsetMs, 0.0, 1e-9);
}

TEST(StrokeJudge, AStrokeIsMissedOnlyOnceItsWindowHasClosed) {
    StrokeJudge judge;
    judge.AddStroke({"kick", 1.0, 0});
    judge.AddStroke({"kick", 3.0, 1});
    // The window reaches to 1.15, so at 1.1 a late hit could still play the stroke and it must not
    // be judged yet.
    EXPECT_EQ(judge.CloseUntil(1.1), 0u);
    EXPECT_FALSE(judge.Judgements()[0].judged);
    EXPECT_EQ(judge.CloseUntil(1.2), 1u);
    EXPECT_EQ(judge.Judgements()[0].grade, Grade::missed);
    EXPECT_FALSE(judge.Judgements()[1].judged);
    // A summary takes in only judged strokes; the one at 3.0 is still open and left out.
    EXPECT_EQ(judge.Summary().strokes, 1u);
}

TEST(StrokeJudge, StrokesComeInTimeOrderAndOnceEach) {
    StrokeJudge judge;
    EXPECT_TRUE(judge.AddStroke({"kick", 1.0, 0}));
    EXPECT_FALSE(judge.AddStroke({"kick", 0.5, 0}));
    // Equal times are refused only within one voice, so that different drums can be struck
    // together.
    EXPECT_FALSE(judge.AddStroke({"kick", 1.0, 0}));
    EXPECT_TRUE(judge.AddStroke({"snare", 1.0, 0}));
    EXPECT_TRUE(judge.AddStroke({"snare", 2.0, 1}));
    // Later in time, but its bar goes back from 1 to 0, so it is refused as well. Refused strokes
    // are not stored, which leaves three.
    EXPECT_FALSE(judge.AddStroke({"kick", 2.5, 0}));
    EXPECT_EQ(judge.Strokes().size(), 3u);
}

TEST(StrokeJudge, SummariesOfSessionBarAndVoice) {
    StrokeJudge judge;
    // Bar 0: on time +10 and -10, late +60; bar 1: +30, a miss.
    judge.AddStroke({"kick", 1.0, 0});
    judge.AddStroke({"snare", 1.5, 0});
    judge.AddStroke({"kick", 2.0, 0});
    judge.AddStroke({"snare", 3.0, 1});
    judge.AddStroke({"kick", 3.5, 1});
    judge.AddHit({"kick", 1.010, 100, HitInput::midi});
    judge.AddHit({"snare", 1.490, 100, HitInput::midi});
    judge.AddHit({"kick", 2.060, 100, HitInput::midi});
    judge.AddHit({"snare", 3.030, 100, HitInput::midi});
    judge.AddHit({"tom", 3.2, 100, HitInput::midi});
    judge.Finish();

    const JudgeSummary bar0 = judge.BarSummary(0);
    EXPECT_EQ(bar0.strokes, 3u);
    EXPECT_NEAR(bar0.onTimePercent, 200.0 / 3.0, 1e-9);
    EXPECT_NEAR(bar0.meanOffsetMs, 20.0, 1e-9);
    // Offsets +10, -10 and +60 average 20, leaving deviations of -10, -30 and +40. Their squares
    // are divided by the full count, 3, and not by 2.
    EXPECT_NEAR(bar0.spreadMs, std::sqrt((100.0 + 900.0 + 1600.0) / 3.0), 1e-9);

    const JudgeSummary all = judge.Summary();
    EXPECT_EQ(all.strokes, 5u);
    EXPECT_EQ(all.perfect, 2u);
    EXPECT_EQ(all.good, 1u);
    EXPECT_EQ(all.late, 1u);
    EXPECT_EQ(all.missed, 1u);
    EXPECT_EQ(all.extras, 1u);
    // The percentage sets perfect and good against all strokes, the missed one included: 3 of 5.
    // The mean takes only strokes that were hit: (10 - 10 + 60 + 30) / 4 = 22.5.
    EXPECT_NEAR(all.onTimePercent, 60.0, 1e-9);
    EXPECT_NEAR(all.meanOffsetMs, 22.5, 1e-9);

    const JudgeSummary kicks = judge.VoiceSummary("kick");
    EXPECT_EQ(kicks.strokes, 3u);
    EXPECT_EQ(kicks.missed, 1u);
}

TEST(StrokeJudge, StreakCountsOnTimeStrokesInARow) {
    StrokeJudge judge;
    for (int i = 0; i < 6; ++i) {
        judge.AddStroke({"snare", 1.0 + 0.5 * i, 0});
    }
    // In seconds: the third stroke is 100 ms late and ends the row at two, then the last three, at
    // 0, -10 and +20 ms, are on time again. The streak is read before Finish, so hits must count
    // towards it without waiting for that call.
    const std::vector<double> offsets = {0.0, 0.01, 0.1, 0.0, -0.01, 0.02};
    for (int i = 0; i < 6; ++i) {
        judge.AddHit({"snare", 1.0 + 0.5 * i + offsets[static_cast<std::size_t>(i)], 100,
                      HitInput::keyboard});
    }
    EXPECT_EQ(judge.Streak(), 3u);
    EXPECT_EQ(judge.BestStreak(), 3u);
    // No hit follows, so Finish marks this stroke missed; that resets the current streak but not
    // the best one.
    judge.AddStroke({"snare", 5.0, 1});
    judge.Finish();
    EXPECT_EQ(judge.Streak(), 0u);
    EXPECT_EQ(judge.BestStreak(), 3u);
}

TEST(StrokeJudge, AnEmptyJudgeSumsToZero) {
    StrokeJudge judge;
    judge.AddHit({"snare", 1.0, 100, HitInput::keyboard});
    judge.Finish();
    const JudgeSummary summary = judge.Summary();
    EXPECT_EQ(summary.strokes, 0u);
    EXPECT_EQ(summary.extras, 1u);
    // With no strokes there is nothing to divide by, and the summary must give zeros and not NaN.
    EXPECT_EQ(summary.onTimePercent, 0.0);
    EXPECT_EQ(summary.meanOffsetMs, 0.0);
}

} // namespace
} // namespace tamboro
