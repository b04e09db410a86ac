// The owner's operations: start value, new range, reset, and the free rotation.
#include "spinner_test_support.h"

#include <gtest/gtest.h>

namespace tamboro::testing {
namespace {

using platform::LogLevel;
using platform::TouchPhase;

using RangeTest = SpinnerFixture;

constexpr glm::vec3 kAxisX{1.0f, 0.0f, 0.0f};
// glm::quat takes w first, so these four numbers are the identity rotation, the turn a drum has at
// rest with panel 0 in front.
const glm::quat kHome{1.0f, 0.0f, 0.0f, 0.0f};

TEST_F(RangeTest, NewRangeWithUpdateStepsTheRowBackWithWrapAround) {
    struct Case {
        int row;
        int expected;
    };
    // Passing true takes one off the row, modulo the new row count: with eight rows, row 0 becomes
    // (0 - 1 + 8) % 8 = 7 and row 3 becomes 2. Rows count from zero, so the value is minRow plus
    // the row, and row 7 reads as 8.
    for (const Case c : {Case{0, 7}, Case{3, 2}}) {
        TestSpinner& spinner = MakeSpinner();
        spinner.SetStartValue(1 + c.row);
        spinner.SetNewMinAndMax(1, 8, true);
        EXPECT_EQ(spinner.CurrentRow(), c.expected) << "from row " << c.row;
        EXPECT_EQ(spinner.TotalRows(), 8);
        EXPECT_EQ(spinner.FlickIndex(), 0);
        EXPECT_TRUE(SameTurn(spinner.Turn(), kHome));
        EXPECT_EQ(spinner.ShownAt(0), 1 + c.expected) << "the front face is relabelled";
        spinner.Object().SetActive(false);
    }
}

TEST_F(RangeTest, ANewRangeKeepsTheValueWhenItsFirstRowIsDropped) {
    // The coupling of a range panel: min rose by one, the max spinner keeps its value.
    TestSpinner& spinner = MakeSpinner({.minRow = 1, .maxRow = 16});
    // For 16 the row is 15. Raising the minimum to 2 steps it back to 14, and 2 + 14 is 16 again.
    // The lowest value tried is 2, because 1 is the value that the new range drops. Passing false
    // first restores 1..16 without a step.
    for (const int value : {16, 9, 2}) {
        spinner.SetNewMinAndMax(1, 16, false);
        spinner.SetStartValue(value);
        spinner.SetNewMinAndMax(2, 16, true);
        EXPECT_EQ(spinner.CurrentValue(), value);
    }
}

TEST_F(RangeTest, ARowBeyondANarrowerRangeIsClamped) {
    TestSpinner& spinner = MakeSpinner();
    spinner.SetStartValue(13);
    // Value 13 sits on row 12, but 3..8 has only six rows, so the row is cut to the last one, 5,
    // which reads 3 + 5 = 8. The labels and the tap's report must follow the cut row, not the old
    // value.
    spinner.SetNewMinAndMax(3, 8, false);
    EXPECT_EQ(spinner.CurrentRow(), 5);
    EXPECT_EQ(spinner.CurrentValue(), 8);
    for (int entry = 0; entry < 10; ++entry) {
        const int shown = spinner.ShownAt(entry);
        EXPECT_TRUE(shown == kNotShown || (shown >= 3 && shown <= 8))
            << "entry " << entry << " shows " << shown;
    }
    Tap(spinner);
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 8}}));
}

TEST_F(RangeTest, AnInvertedRangeIsRefused) {
    TestSpinner& spinner = MakeSpinner();
    spinner.SetStartValue(4);
    // The true flag would step the row from 3 to 2. Finding row 3 afterwards shows that a refused
    // range leaves the row alone as well as both limits.
    spinner.SetNewMinAndMax(9, 2, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "FlickRotation [spinner]: new range [9..2] has max below min; "
                             "keeping [1..16]"));
    EXPECT_EQ(spinner.minRow, 1);
    EXPECT_EQ(spinner.maxRow, 16);
    EXPECT_EQ(spinner.CurrentRow(), 3);
}

TEST_F(RangeTest, AStartValueFollowedByATapIsReported) {
    for (const int value : {1, 9, 16}) {
        TestSpinner& spinner = MakeSpinner();
        spinner.SetStartValue(value);
        EXPECT_EQ(spinner.FlickIndex(), 0) << "the drum does not turn";
        EXPECT_EQ(spinner.ShownAt(0), value);
        // The comparison below covers the whole list, so reports from earlier passes must be gone
        // before the tap.
        reports.clear();
        Tap(spinner);
        EXPECT_EQ(reports, (std::vector<Report>{{"spinner", value}}));
        EXPECT_EQ(NudgesOf(value), 1);
        spinner.Object().SetActive(false);
    }
}

TEST_F(RangeTest, AStartValueRelabelsTheFrontPanelInPlace) {
    TestSpinner& spinner = MakeSpinner();
    FastSwipe(spinner, 200.0f);
    Settle();
    spinner.SetStartValue(11);
    EXPECT_EQ(spinner.FlickIndex(), 1);
    // ShownAt takes a panel's index, not its distance from the front. The swipe left panel 1 in
    // front, so that panel must carry the new value while the drum keeps its turn.
    EXPECT_EQ(spinner.ShownAt(1), 11);
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[1]));
}

TEST_F(RangeTest, AStartValueOutsideTheRangeIsClampedAndLogged) {
    struct Case {
        int value;
        int row;
    };
    TestSpinner& spinner = MakeSpinner({.minRow = 60, .maxRow = 200});
    // 60..200 holds 141 rows, numbered 0 to 140, so 240 lands on row 140 and 12 on row 0.
    for (const Case c : {Case{240, 140}, Case{12, 0}}) {
        log.Clear();
        spinner.SetStartValue(c.value);
        EXPECT_EQ(spinner.CurrentRow(), c.row);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "start value [" + std::to_string(c.value) +
                                                        "] is outside rows [60..200]"));
    }
}

// ---------------------------------------------------------------------------------------
// Reset and the free rotation

TEST_F(RangeTest, ResetAtTheHomeTurnMakesOneFullTurnTowardTheNearerEnd) {
    struct Case {
        int startValue;
        float degreesAfterFiveFrames; // 360° × 2 per second forward, or backward
    };
    // Value 12 is row 11 of 0..15, nearer the last row, so the drum turns forward; value 4 is row
    // 3, nearer the first, so it turns backward. At 720° a second, five frames of 1/60 s give 60°.
    for (const Case c : {Case{12, 60.0f}, Case{4, -60.0f}}) {
        TestSpinner& spinner = MakeSpinner();
        spinner.SetStartValue(c.startValue);
        spinner.ResetSpinnerHandler();
        EXPECT_EQ(spinner.CurrentRow(), 0);
        EXPECT_EQ(spinner.ShownAt(0), 1);
        EXPECT_FLOAT_EQ(spinner.RotationTime(), FlickRotation::RESET_TIME);
        EXPECT_FALSE(spinner.IsFlicked());
        Tick(5);
        EXPECT_TRUE(SameTurn(spinner.Turn(),
                             glm::angleAxis(glm::radians(c.degreesAfterFiveFrames), kAxisX)))
            << "from value " << c.startValue;
        Settle();
        // This compares components exactly, unlike SameTurn's use above. A quaternion built from a
        // full 360° has w = -1, the same turn but not equal to kHome, so the rotation has to end
        // on the home value itself.
        EXPECT_EQ(spinner.Turn(), kHome);
        spinner.Object().SetActive(false);
    }
}

TEST_F(RangeTest, ResetAwayFromTheHomeTurnSnapsBackToIt) {
    TestSpinner& spinner = MakeSpinner();
    FastSwipe(spinner, 200.0f);
    FastSwipe(spinner, 200.0f);
    Settle();
    spinner.ResetSpinnerHandler();
    EXPECT_EQ(spinner.FlickIndex(), 0);
    EXPECT_EQ(spinner.CurrentRow(), 0);
    // A set flick flag with no rotation time left tells the snap apart from the free rotation,
    // where the test above finds the reverse.
    EXPECT_TRUE(spinner.IsFlicked());
    EXPECT_EQ(spinner.RotationTime(), 0.0f);
    EXPECT_EQ(spinner.ShownAt(0), 1);
    Settle();
    EXPECT_TRUE(SameTurn(spinner.Turn(), kHome));
}

TEST_F(RangeTest, ResetAtRowZeroAndHomeTurnSnapsInPlace) {
    TestSpinner& spinner = MakeSpinner();
    spinner.ResetSpinnerHandler();
    EXPECT_TRUE(spinner.IsFlicked());
    Settle();
    EXPECT_EQ(spinner.Turn(), kHome);
}

TEST_F(RangeTest, APressDoesNotStopTheFreeRotation) {
    TestSpinner& spinner = MakeSpinner();
    spinner.SetStartValue(12);
    spinner.ResetSpinnerHandler();
    Tick(2);
    Touch(1, TouchPhase::Began, CentreOf(spinner));
    const glm::quat pressed = spinner.Turn();
    Tick(3);
    EXPECT_FALSE(SameTurn(spinner.Turn(), pressed));
    // The turn advances 12° a frame, so 72° is six frames: two before the press, three after it,
    // and one that passes in Touch itself.
    EXPECT_TRUE(SameTurn(spinner.Turn(), glm::angleAxis(glm::radians(72.0f), kAxisX)));
}

} // namespace
} // namespace tamboro::testing
