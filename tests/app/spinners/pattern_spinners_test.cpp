// The four pattern spinners through the real spinner window: restoring, storing picks,
// the spin-it and reset sequences and the nudge.
#include "app/profile/settings_manager.h"
#include "app/services/analytics_controller.h"
#include "platform/text_mesh.h"
#include "spinner_screen_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tamboro::testing {
namespace {

using PatternSpinnerTest = SpinnerScreenFixture;

// Times are read only when a frame ticks, so an event due between two frames is seen up to one
// frame late. The extra 1e-6 absorbs rounding from adding up frame times.
constexpr double kFrameSlack = kFrame + 1e-6;

TEST_F(PatternSpinnerTest, RestoringShowsEachSavedPickAsItsValue) {
    StartWith({2, 0, 7, 1});
    // A saved pick is a zero-based row index and the shown value is one higher, so pick 7 of
    // spinner three reads 8.
    const int values[] = {3, 1, 8, 2};
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(fmt::format("spinner {}", quarter + 1));
        const FlickRotationSpinIt& spinner = Pattern(quarter);
        EXPECT_EQ(spinner.minRow, 1);
        EXPECT_EQ(spinner.maxRow, 16) << "the rows are the variation's whole list";
        EXPECT_EQ(spinner.CurrentValue(), values[quarter]);
        EXPECT_EQ(FrontText(spinner), std::to_string(values[quarter]));
        EXPECT_EQ(spinner.isOdd, quarter % 2 == 1) << "quarters two and four use the odd list";
        // Seven faces serve sixteen rows, so a face does not belong to one row and its text has to
        // change as the drum advances.
        EXPECT_EQ(spinner.Panels().size(), 7U);
    }
    EXPECT_TRUE(logic->loads.empty()) << "restoring loads no beat";
}

TEST_F(PatternSpinnerTest, EveryFaceOfAPatternDrumShowsABeatOfItsRowsInOrder) {
    StartWith({14, 0, 0, 0}); // spinner one shows 15 of 16
    const FlickRotationSpinIt& spinner = Pattern(0);
    // Going down the drum from the front: 15, 16, 1, 2, ... (the face above the front is
    // the one before, 14).
    const auto count = static_cast<int>(spinner.Panels().size());
    for (int step = 0; step < count; ++step) {
        // FlickIndex is the panel at the front. Counting up from it and wrapping at the panel
        // count walks down the drum, so the last step lands on the face just above the front.
        const int index = (spinner.FlickIndex() + step) % count;
        const auto* label = spinner.Panels()[static_cast<std::size_t>(index)]
                                ->Object()
                                .GetComponentInChildren<platform::TextMesh>();
        // The first five faces run downwards from the front and wrap after row 16: steps 0 to 4
        // give 15, 16, 1, 2, 3. The last two are the faces above the front, counted back from 15:
        // step 5 gives 15 - 2 = 13 and step 6 gives 15 - 1 = 14.
        const int expected = step < count - 2 ? (14 + step) % 16 + 1 : 15 - (count - step);
        EXPECT_EQ(label->Text(), std::to_string(expected)) << "face " << step << " below";
    }
}

TEST_F(PatternSpinnerTest, ATouchOnSpinnerThreeStoresItsPickAndReloadsTheBeat) {
    StartWith({0, 0, 3, 0}); // spinner three shows 4
    Drag(Pattern(2), 1.0f);
    EXPECT_EQ(Pattern(2).CurrentValue(), 5);
    // A drag of one row takes spinner three from value 4 to 5, which is stored as index 4. The
    // other three picks must stay as they were.
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{0, 0, 4, 0}));
    EXPECT_NE(StoredRecord().find("\"currentPickerSettings\":[0,0,4,0]"), std::string::npos)
        << StoredRecord();
    ASSERT_EQ(logic->loads.size(), 1U);
    EXPECT_EQ(logic->loads[0].pickers, PickerSettings(0, 0, 4, 0));
    // Addresses are compared, not contents: a copy with equal picks would pass a value check here
    // but go stale on the next touch.
    EXPECT_EQ(&spinners->CurrentSelection(), &spinners->spinController->CurrentPickers());
    EXPECT_EQ(spinners->CurrentSelection().quarterThree, 4) << "the live picks, no copy";

    Settle();
    Tap(Pattern(2));
    ASSERT_EQ(logic->loads.size(), 2U) << "a tap stores and reloads the same pick";
    EXPECT_EQ(logic->loads[1].pickers, PickerSettings(0, 0, 4, 0));
}

TEST_F(PatternSpinnerTest, ALockedSpinnerNeitherTurnsNorReports) {
    StartWith({0, 4, 0, 0});
    // The argument is the zero-based quarter, so this locks spinner two. The same call further
    // down releases it again.
    ToggleLock(1);
    Flick(Pattern(1), 200.0f);
    Tap(Pattern(1));
    EXPECT_EQ(Pattern(1).CurrentValue(), 5);
    // Both gestures on the locked drum must end without a reload. A tap is included because on an
    // unlocked spinner it reloads the beat even though the pick does not change.
    EXPECT_TRUE(logic->loads.empty());
    ToggleLock(1);
    Flick(Pattern(1), 200.0f);
    EXPECT_EQ(Pattern(1).CurrentValue(), 6) << "unlocked, it turns again";
}

// ---------------------------------------------------------------------------------------
// Spin it

struct SpinCase {
    std::string name;
    std::set<int> locked;       // quarters 0..3
    std::vector<double> starts; // seconds after the press, in quarter order
    // With at least one spinner free this is 0.1 s for each of them plus 0.5 s for a turn: 4 × 0.1
    // + 0.5 = 0.9, or 0.8 with one locked. With all locked nothing is waited for and it is 0.
    double done;                // buttons back on and the beat reloaded
};

// Test names show the case's name, not its bytes.
void PrintTo(const SpinCase& tested, std::ostream* out) {
    *out << tested.name;
}

class SpinSequenceTest : public SpinnerScreenFixture,
                         public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinSequenceTest, UnlockedSpinnersStartOneTenthApartAndTheBeatFollowsTheLast) {
    const SpinCase& spin = GetParam();
    StartWith({});
    for (const int quarter : spin.locked) {
        ToggleLock(quarter);
    }
    const double pressed = engine->Time();
    std::vector<double> starts;
    // Starting from zero lets a spin that begins inside SpinIt itself count as a start.
    std::vector<float> previous(4, 0.0f);
    const auto noteStarts = [&] {
        for (int quarter = 0; quarter < 4; ++quarter) {
            const float left = Pattern(quarter).RotationTime();
            // RotationTime is the time a turn has left, so it falls while a drum turns. A rise
            // since the last look therefore marks a new spin, and needs no hook in the spinner.
            if (left > previous[static_cast<std::size_t>(quarter)]) {
                starts.push_back(engine->Time() - pressed);
            }
            previous[static_cast<std::size_t>(quarter)] = left;
        }
    };
    spinners->SpinIt();
    // Looking once before the first tick records the first start at 0.0 rather than a frame later.
    noteStarts();
    ASSERT_FALSE(buttons->calls.empty());
    EXPECT_FALSE(buttons->calls.front().enabled) << "the spin buttons go off at the press";
    // The window runs well past the latest expected end of 0.9 s, so a second reload or an extra
    // button call would show up in the counts below.
    while (engine->Time() - pressed < 1.5) {
        Tick();
        noteStarts();
    }

    // The sizes must agree before the loop below indexes both vectors. For AllLocked both are
    // empty.
    ASSERT_EQ(starts.size(), spin.starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i], spin.starts[i], kFrameSlack) << "spin " << i;
    }
    ASSERT_EQ(logic->loads.size(), 1U);
    EXPECT_NEAR(logic->loads[0].time - pressed, spin.done, kFrameSlack);
    // One call switches the buttons off and one switches them back on. With every spinner locked
    // the pair still comes, both at the press.
    ASSERT_EQ(buttons->calls.size(), 2U);
    EXPECT_TRUE(buttons->calls[1].enabled);
    EXPECT_FALSE(buttons->calls[1].resetOnly);
    EXPECT_NEAR(buttons->calls[1].time - pressed, spin.done, kFrameSlack);
    for (const int quarter : spin.locked) {
        EXPECT_EQ(Pattern(quarter).CurrentValue(), 1) << "a locked spinner keeps its row";
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, SpinSequenceTest,
                         ::testing::Values(SpinCase{"NoneLocked", {}, {0.0, 0.1, 0.2, 0.3}, 0.9},
                                           SpinCase{"SpinnerTwoLocked", {1}, {0.0, 0.1, 0.2}, 0.8},
                                           SpinCase{"AllLocked", {0, 1, 2, 3}, {}, 0.0}),
                         [](const ::testing::TestParamInfo<SpinCase>& param) {
                             // The returned text becomes part of the test's name, so case names
                             // must be unique and hold only letters, digits and underscores.
                             return param.param.name;
                         });

TEST_F(PatternSpinnerTest, EverySpinStoresItsPickAtOnceAndEndsOnTheFrontPanel) {
    StartWith({5, 5, 5, 5});
    // A fixed seed makes the drawn rows the same on each run.
    engine->SeedRandom(7);
    spinners->SpinIt();
    // The first spin has stored its pick before any frame ran.
    EXPECT_EQ(hub->CurrentPickerValues()[0], Pattern(0).CurrentValue() - 1);
    Settle();
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(fmt::format("spinner {}", quarter + 1));
        const FlickRotationSpinIt& spinner = Pattern(quarter);
        // Whatever row was drawn, the spin leaves it on panel 0, which faces the camera at the
        // home turn. The angle check below relies on this pairing.
        EXPECT_EQ(spinner.FlickIndex(), 0);
        EXPECT_EQ(hub->CurrentPickerValues()[static_cast<std::size_t>(quarter)],
                  spinner.CurrentValue() - 1);
        EXPECT_EQ(FrontText(spinner), std::to_string(spinner.CurrentValue()));
        EXPECT_NEAR(glm::angle(spinner.cylinder->WorldRotation()), 0.0f, 1e-4f)
            << "the spin ends at the home turn";
    }
    ASSERT_EQ(logic->loads.size(), 1U);
    EXPECT_EQ(logic->loads[0].pickers, spinners->CurrentSelection());
    const std::vector<std::string>& actions = AnalyticsController::Instance()->Events();
    // The press is reported as one event for the whole sequence, not one for each spinner.
    ASSERT_EQ(actions.size(), 1U);
    EXPECT_TRUE(actions[0].starts_with("SPIN_IT_" + spinners->CurrentSelection().ToString() + "_"))
        << actions[0];

    // A tap that follows keeps the home turn, where the front panel shows the value.
    Tap(Pattern(1));
    Settle();
    EXPECT_NEAR(glm::angle(Pattern(1).cylinder->WorldRotation()), 0.0f, 1e-4f);
}

// Every row of the drum can come up, the first and the last included.
TEST_F(PatternSpinnerTest, SpinsReachEveryRowOfTheDrum) {
    StartWith({});
    engine->SeedRandom(11);
    FlickRotationSpinIt& spinner = Pattern(0);
    std::set<int> shown;
    for (int spin = 0; spin < 120; ++spin) {
        // No frame runs between these calls: the spinner takes its new value as soon as SpinIt is
        // called, so the turn need not finish.
        spinner.SpinIt(false);
        shown.insert(spinner.CurrentValue());
    }
    // With even draws, one given row is missed by all 120 spins with a chance of (15/16)^120,
    // about 0.04 %. The fixed seed keeps the outcome the same on each run.
    ASSERT_EQ(shown.size(), 16U) << "120 spins over 16 rows";
    EXPECT_EQ(*shown.begin(), 1);
    EXPECT_EQ(*shown.rbegin(), 16);
}

TEST_F(PatternSpinnerTest, ASpinThatDrawsTheSameRowStillTurnsHalfARevolution) {
    StartWith({});
    for (int quarter = 0; quarter < 4; ++quarter) {
        Pattern(quarter).SetNewMinAndMax(1, 1, false); // one row: every draw is the same
    }
    spinners->SpinIt();
    // The full turn time is set even though the row does not change, so the player still sees a
    // spin.
    EXPECT_FLOAT_EQ(Pattern(0).RotationTime(), FlickRotationSpinIt::RESET_TIME);
    Run(0.25);
    // Half a revolution in 0.5 s averages 360° a second, which puts the drum at 90° after 0.25 s.
    // The 7° of slack equals about 0.02 s of turning.
    EXPECT_NEAR(glm::degrees(glm::angle(Pattern(0).cylinder->WorldRotation())), 90.0f, 7.0f)
        << "half way through the half turn";
    Settle();
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

// The text of the face that the camera sees square on (its world turn is none).
std::string FaceInView(const FlickRotation& spinner) {
    for (const platform::Ref<SpinnerFace>& panel : spinner.Panels()) {
        // The face is found by its actual orientation, not by FlickIndex, so a drum whose index
        // and turn disagree is caught. Seven faces round a drum lie about 51° apart, so a limit of
        // 1e-3 radians cannot match two of them.
        if (panel && glm::angle(panel->Object().WorldRotation()) < 1e-3f) {
            const auto* label = panel->Object().GetComponentInChildren<platform::TextMesh>();
            return label != nullptr ? label->Text() : std::string();
        }
    }
    // With no face square on, the empty text differs from any number and the caller's comparison
    // fails.
    return {};
}

struct MidTurnCase {
    const char* name;
    bool reset;   // during the reset sequence, else during spin it
    // Must fall inside spinner four's own turn: between 0.3 and 0.8 for spin it, below 0.5 for a
    // reset.
    double after; // seconds after the button press
    int gesture;  // 0 flick up, 1 flick down, 2 drag one row, 3 tap
};

void PrintTo(const MidTurnCase& c, std::ostream* out) {
    *out << c.name;
}

class MidTurnTest : public SpinnerScreenFixture,
                    public ::testing::WithParamInterface<MidTurnCase> {};

TEST_P(MidTurnTest, ATouchDuringASpinOrResetTurnLeavesShownSavedAndPlayedAlike) {
    // Spinner four turns from 0.3 to 0.8 s after spin it, and from 0 to 0.5 s of a reset.
    const MidTurnCase c = GetParam();
    // Spinner four must start away from its first row, or a reset would leave it at rest and there
    // would be no turn to interrupt.
    StartWith({5, 5, 5, 6});
    engine->SeedRandom(11);
    if (c.reset) {
        spinners->ResetSpinners();
    } else {
        spinners->SpinIt();
    }
    Run(c.after);
    FlickRotationSpinIt& four = Pattern(3);
    // Guards the case table: if the sequence timing changes, a gesture that lands on a resting
    // drum fails here instead of passing without testing anything.
    ASSERT_GT(four.RotationTime(), 0.0f) << "the gesture arrives mid-turn";
    switch (c.gesture) {
    case 0:
        Flick(four, 200.0f);
        break;
    case 1:
        Flick(four, -200.0f);
        break;
    case 2:
        // The extra 0.2 of a row is not enough to reach a second one, so this still counts as a
        // drag of one row.
        Drag(four, 1.2f);
        break;
    default:
        Tap(four);
        break;
    }
    Settle();
    const std::string shown = FaceInView(four);
    EXPECT_EQ(shown, std::to_string(four.CurrentValue())) << "the face in view is the value";
    EXPECT_EQ(shown, FrontText(four));
    EXPECT_EQ(hub->CurrentPickerValues()[3] + 1, four.CurrentValue()) << "saved";
    ASSERT_FALSE(logic->loads.empty());
    // Only the last load counts, since the sequence and the gesture may each cause one.
    EXPECT_EQ(logic->loads.back().pickers, spinners->CurrentSelection()) << "played";
    EXPECT_EQ(spinners->CurrentSelection().quarterFour + 1, four.CurrentValue());
}

INSTANTIATE_TEST_SUITE_P(Gestures, MidTurnTest,
                         ::testing::Values(MidTurnCase{"FlickUpMidSpin", false, 0.45, 0},
                                           MidTurnCase{"FlickDownMidSpin", false, 0.45, 1},
                                           MidTurnCase{"DragMidSpin", false, 0.4, 2},
                                           MidTurnCase{"TapMidSpin", false, 0.6, 3},
                                           MidTurnCase{"FlickUpMidReset", true, 0.15, 0},
                                           MidTurnCase{"FlickDownMidReset", true, 0.15, 1},
                                           MidTurnCase{"DragMidReset", true, 0.1, 2},
                                           MidTurnCase{"TapMidReset", true, 0.2, 3}),
                         [](const ::testing::TestParamInfo<MidTurnCase>& param) {
                             return param.param.name;
                         });

// ---------------------------------------------------------------------------------------
// Reset

TEST_F(PatternSpinnerTest, ResetTurnsOnlyTheSpinnersAwayFromTheirFirstRow) {
    // Spinners one and four have to travel back, while two and three already rest on row 0. The
    // locks cover one of each kind, showing that a lock neither holds a drum back from a reset nor
    // outlives it.
    StartWith({3, 0, 0, 5});
    ToggleLock(0);
    ToggleLock(2);
    const glm::quat stillTwo = Pattern(1).cylinder->LocalRotation();
    const glm::quat stillThree = Pattern(2).cylinder->LocalRotation();
    const double pressed = engine->Time();
    spinners->ResetSpinners();
    EXPECT_GT(Pattern(0).RotationTime(), 0.0f);
    // Both drums turn straight after the call, unlike spin it, which starts them 0.1 s apart. That
    // is why the beat reloads after a single turn time of 0.5 s.
    EXPECT_GT(Pattern(3).RotationTime(), 0.0f);
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{0, 0, 0, 0}))
        << "each spin stores index minRow − 1 at once";
    for (int frame = 0; frame < 60; ++frame) {
        Tick();
        // Checked on each frame because a nudge returns to where it began, so a comparison at the
        // end would miss it.
        EXPECT_EQ(Pattern(1).cylinder->LocalRotation(), stillTwo) << "spinner two is not nudged";
        EXPECT_EQ(Pattern(2).cylinder->LocalRotation(), stillThree);
    }
    ASSERT_EQ(logic->loads.size(), 1U);
    EXPECT_NEAR(logic->loads[0].time - pressed, 0.5, kFrameSlack);
    EXPECT_EQ(logic->loads[0].pickers, PickerSettings(0, 0, 0, 0));
    // A reset makes a single button call, the one that enables them; it does not switch them off
    // at the press as spin it does.
    ASSERT_EQ(buttons->calls.size(), 1U);
    EXPECT_TRUE(buttons->calls[0].enabled);
    EXPECT_FALSE(buttons->calls[0].resetOnly);
    for (int quarter = 0; quarter < 4; ++quarter) {
        EXPECT_EQ(FrontText(Pattern(quarter)), "1");
        EXPECT_FALSE(IsLocked(quarter)) << "every lock is released";
        EXPECT_TRUE(Pattern(quarter).IsSpinnable());
    }
}

TEST_F(PatternSpinnerTest, ResetWithAllAtTheFirstRowNudgesAllFourAndReloads) {
    StartWith({});
    const double pressed = engine->Time();
    spinners->ResetSpinners();
    // Keeps the largest angle seen, since the wiggle ends at zero and the final pose alone cannot
    // show that anything moved.
    float widest = 0.0f;
    while (engine->Time() - pressed < 1.2) {
        Tick();
        for (int quarter = 0; quarter < 4; ++quarter) {
            widest = std::max(widest,
                              glm::degrees(glm::angle(Pattern(quarter).cylinder->LocalRotation())));
        }
        EXPECT_EQ(Pattern(0).RotationTime(), 0.0f) << "nothing spins";
    }
    // The peak may fall between two frames, so anything from 2.5° to 5.5° is accepted.
    EXPECT_NEAR(widest, 4.0f, 1.5f) << "a wiggle of about 4°";
    for (int quarter = 0; quarter < 4; ++quarter) {
        EXPECT_NEAR(glm::angle(Pattern(quarter).cylinder->LocalRotation()), 0.0f, 1e-4f)
            << "spinner " << quarter + 1 << " is back";
        EXPECT_EQ(Pattern(quarter).CurrentRow(), 0);
    }
    ASSERT_EQ(logic->loads.size(), 1U);
    EXPECT_NEAR(logic->loads[0].time - pressed, 0.5, kFrameSlack);
}

TEST_F(PatternSpinnerTest, ANudgeOfADrumRestingOnAnotherPanelWigglesInPlace) {
    StartWith({});
    // Eight flicks up on seven panels: row 8 sits on panel 1; the last flick wraps to row 0.
    for (int flick = 0; flick < 16; ++flick) {
        Flick(Pattern(0), 200.0f);
    }
    Settle();
    ASSERT_EQ(Pattern(0).CurrentRow(), 0);
    // Sixteen flicks go once round the sixteen rows, back to row 0, but 16 = 2 × 7 + 2 leaves
    // panel 2 at the front. The drum thus shows its first row while turned well away from home.
    ASSERT_EQ(Pattern(0).FlickIndex(), 2);
    const glm::quat resting = Pattern(0).cylinder->LocalRotation();
    Pattern(0).NudgeSpinner();
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Tick();
        const glm::quat now = Pattern(0).cylinder->LocalRotation();
        // Undoing the resting turn first leaves only the movement away from rest. The raw angle
        // would include the two panels, roughly 103°, by which the drum is already turned.
        widest = std::max(widest, glm::degrees(glm::angle(glm::inverse(resting) * now)));
    }
    // A nudge that worked from the home turn would swing the drum by far more than 6°.
    EXPECT_LT(widest, 6.0f) << "no swing to the home turn";
    EXPECT_NEAR(glm::angle(glm::inverse(resting) * Pattern(0).cylinder->LocalRotation()), 0.0f,
                1e-4f);
}

} // namespace
} // namespace tamboro::testing
