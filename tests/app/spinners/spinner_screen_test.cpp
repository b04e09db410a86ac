// The spinner window's activator: showing and hiding the pattern spinners and the refresh
// after a change of variation.
#include "app/notation/spinner_face_spin_it.h"
#include "app/profile/settings_manager.h"
#include "spinner_screen_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace tamboro::testing {
namespace {

using SpinnerScreenTest = SpinnerScreenFixture;

// Reads the first panel only, and at(0) throws when there are no panels. A face that is gone or of
// another class counts as singleVoice, so a test expecting jazz fails on it.
SpinnerType FaceKind(const FlickRotation& spinner) {
    const auto* face = dynamic_cast<const SpinnerFaceSpinIt*>(spinner.Panels().at(0).Get());
    return face != nullptr ? face->spinnerType : SpinnerType::singleVoice;
}

// Needs no StartWith: the constructor has already loaded the window, and the flag is read as
// loading left it.
TEST_F(SpinnerScreenTest, TheWindowDoesNotKeepTheAppRunningInTheBackground) {
    EXPECT_FALSE(engine->RunInBackground());
}

TEST_F(SpinnerScreenTest, HidingThePatternSpinnersDropsTheirFacesAndShowingRestoresThePicks) {
    StartWith({1, 2, 3, 4});
    spinners->ShowSpinners(false);
    Tick();
    for (int quarter = 0; quarter < 4; ++quarter) {
        EXPECT_FALSE(Pattern(quarter).Object().ActiveSelf());
        EXPECT_TRUE(Pattern(quarter).cylinder->Children().empty());
    }
    spinners->ShowSpinners(true);
    Tick();
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Picks count from 0 and values from 1: quarter 0 was saved with pick 1, so it shows 2,
        // which is quarter + 2.
        EXPECT_EQ(Pattern(quarter).CurrentValue(), quarter + 2);
        EXPECT_EQ(FrontText(Pattern(quarter)), std::to_string(quarter + 2));
    }
}

TEST_F(SpinnerScreenTest, AfterAChangeOfVariationEverySpinnerEndsAtItsFirstRowOfTheNewFaces) {
    // Pick 12 exists among the 16 beats of the first variation but not among the 8 of SHORT, whose
    // last pick is 7.
    StartWith({3, 0, 12, 1});
    // A band narrowed on the old variation, past the end of the new one's list.
    OpenRange(2);
    Flick(Range(2, false), 200.0f);
    ConfirmRange(2);
    // Makes sure the band really was narrowed; otherwise the later check for minRow 1 would prove
    // nothing.
    ASSERT_EQ(Pattern(2).minRow, 2);
    Settle();
    // Emptied after Settle, so that loads and switches caused by the preparation are not counted
    // below.
    logic->loads.clear();
    buttons->calls.clear();

    hub->UpdateCurrentVariation("SHORT");
    logic->loads.clear(); // the hub loads the first beats of the new variation itself
    spinners->RefreshSpinners();
    Run(1.5);

    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(fmt::format("spinner {}", quarter + 1));
        const FlickRotationSpinIt& spinner = Pattern(quarter);
        EXPECT_EQ(spinner.minRow, 1);
        EXPECT_EQ(spinner.maxRow, 8) << "the new variation's whole list";
        // Rows count from 0 while minRow and the face text count from 1, so row 0 shows "1".
        EXPECT_EQ(spinner.CurrentRow(), 0);
        EXPECT_EQ(FrontText(spinner), "1");
        EXPECT_EQ(FaceKind(spinner), SpinnerType::jazz);
        EXPECT_EQ(spinner.cylinder->Children().size(), 7U) << "old faces are gone";
    }
    EXPECT_EQ(hub->CurrentPickerValues(), (std::vector<std::int32_t>{0, 0, 0, 0}));
    // One load for the whole refresh, not one for each of the four spinners.
    ASSERT_EQ(logic->loads.size(), 1U);
    EXPECT_EQ(logic->loads[0].pickers, PickerSettings(0, 0, 0, 0));
    ASSERT_FALSE(buttons->calls.empty());
    EXPECT_TRUE(buttons->calls.back().enabled);
}

TEST_F(SpinnerScreenTest, ARefreshWithEverySpinnerAtItsFirstRowNudgesThemAll) {
    StartWith({});
    hub->UpdateCurrentVariation("SHORT");
    spinners->RefreshSpinners();
    // Largest angle, in degrees, that any of the four drums has in any of the 90 frames. It is
    // sampled every frame because a turn that ends where it began would not show at the end.
    // RotationTime must stay 0 meanwhile, which tells the nudge from a spin.
    float widest = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        Tick();
        for (int quarter = 0; quarter < 4; ++quarter) {
            EXPECT_EQ(Pattern(quarter).RotationTime(), 0.0f) << "nothing spins";
            widest = std::max(widest,
                              glm::degrees(glm::angle(Pattern(quarter).cylinder->LocalRotation())));
        }
    }
    EXPECT_GT(widest, 2.0f);
    EXPECT_EQ(FaceKind(Pattern(3)), SpinnerType::jazz);
}

} // namespace
} // namespace tamboro::testing
