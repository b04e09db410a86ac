// The tempo spinner and the range panels through the real spinner window.
#include "app/notation/spinner_face_spin_it.h"
#include "app/profile/settings_manager.h"
#include "app/spinners/range_beat_controller.h"
#include "spinner_screen_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>

namespace tamboro::testing {
namespace {

using TempoSpinnerTest = SpinnerScreenFixture;
using RangePanelTest = SpinnerScreenFixture;

// Pixels of one flick. The tests count on a flick of this length moving a drum by exactly one row,
// up to the next higher value and down to the next lower.
constexpr float kUp = 200.0f;
constexpr float kDown = -200.0f;

/// The beat beside range drum `drum`.
const RangeBeatController& RangeBeat(const FlickRotationSettings& drum) {
    // The beat is a sibling of the drum, found by the drum's object name with Beat appended, so
    // renaming either object breaks the lookup.
    const platform::SceneObject* panel = drum.Object().Parent();
    const std::string name = drum.Object().Name() + "Beat";
    for (const auto& child : panel->Children()) {
        if (child->Name() == name) {
            return *child->GetComponent<RangeBeatController>();
        }
    }
    throw std::runtime_error("no beat beside " + drum.Object().Name());
}

/// What a face draws: the path of every object shown under it, in order.
void AddShownObjects(const platform::SceneObject& object, const std::string& path,
                     std::string& out) {
    for (const auto& child : object.Children()) {
        if (child->ActiveSelf()) {
            const std::string here = path + "/" + child->Name();
            out += here + "@" + fmt::format("{:.4f}", child->LocalPosition().x) + "\n";
            AddShownObjects(*child, here, out);
        }
    }
}
// The path starts empty, which leaves out the face's own name and position, so a face in a panel
// and one under a scratch object can be compared.
std::string Drawing(const platform::SceneObject& face) {
    std::string out;
    AddShownObjects(face, "", out);
    return out;
}

TEST_F(TempoSpinnerTest, ShowingPutsTheSavedTempoInFrontAndAFlickSavesTheNext) {
    StartWith({});
    const platform::SceneObject& holder = *spinners->bpmController->bpmSpinner.Get();
    EXPECT_FALSE(holder.ActiveSelf()) << "the app starts without the tempo spinner";
    EXPECT_EQ(Tempo().Panels().size(), 6U) << "its drum is built once, at creation";

    // A start value other than the saved tempo, so that 96 in front proves the saved one has
    // replaced it.
    Tempo().SetStartValue(150);
    hub->UpdateMetroSpeed(96);
    spinners->ShowBpmSpinner(true);
    EXPECT_TRUE(holder.ActiveSelf());
    EXPECT_EQ(Tempo().CurrentBPM(), 96);
    EXPECT_EQ(FrontText(Tempo()), "96");

    // There is no wait for the drum to stop: the new value must be current and stored as soon as
    // the release frame has run.
    Flick(Tempo(), kUp);
    EXPECT_EQ(Tempo().CurrentBPM(), 97);
    EXPECT_EQ(hub->GetMetroSpeed(), 97);
    EXPECT_NE(StoredRecord().find("\"metroSpeed\":97"), std::string::npos) << StoredRecord();

    spinners->ShowBpmSpinner(false);
    Tick();
    EXPECT_FALSE(holder.ActiveSelf());
    EXPECT_EQ(Tempo().Panels().size(), 6U) << "hiding keeps the drum";
}

TEST_F(RangePanelTest, AConfirmedBandBecomesThePatternSpinnersRowsAndStoresItsPick) {
    StartWith({});
    OpenRange(1);
    Tick();
    FlickRotationSettings& low = Range(1, false);
    FlickRotationSettings& high = Range(1, true);
    EXPECT_EQ(low.Panels().size(), 6U);
    EXPECT_EQ(low.CurrentValue(), 1);
    EXPECT_EQ(high.CurrentValue(), 16);
    EXPECT_EQ(FrontText(high), "16");

    // Two rows up take the min drum from 1 to 3, and the max drum's rows must then start at 3
    // while its own value stays 16.
    Flick(low, kUp);
    Flick(low, kUp);
    EXPECT_EQ(low.CurrentValue(), 3);
    EXPECT_EQ(high.minRow, 3);
    EXPECT_EQ(high.maxRow, 16);
    EXPECT_EQ(high.CurrentValue(), 16);

    // Four rows down from 16 make 12, which must become the last row of the min drum.
    for (int flick = 0; flick < 4; ++flick) {
        Flick(high, kDown);
    }
    EXPECT_EQ(high.CurrentValue(), 12);
    EXPECT_EQ(low.minRow, 1);
    EXPECT_EQ(low.maxRow, 12);
    EXPECT_EQ(low.CurrentValue(), 3) << "the min value stays";

    // The main screen's confirm: close the panel, show the spinner, hand it the band.
    spinners->ShowSettingsForSpinner(1, false);
    FlickRotation* pattern = spinners->ShowIndividualSpinner(1, true);
    ASSERT_EQ(pattern, &Pattern(1));
    spinners->UpdateSpinnerFromSettings(1, *pattern);
    Tick();
    EXPECT_EQ(pattern->minRow, 3);
    EXPECT_EQ(pattern->maxRow, 12);
    // Rows 3 to 12 with both ends counted: 12 - 3 + 1 = 10.
    EXPECT_EQ(pattern->TotalRows(), 10);
    EXPECT_EQ(pattern->CurrentValue(), 3) << "value 1 lay below the band: its nearer end";
    EXPECT_EQ(FrontText(*pattern), "3");
    EXPECT_EQ(hub->CurrentPickerValues()[1], 2) << "the pick shown is stored";
    // The count covers the whole test, so neither the set-up nor the range drums may have loaded a
    // beat. The one load expected is for the new band, with pick 2 for value 3.
    ASSERT_EQ(logic->loads.size(), 1U);
    EXPECT_EQ(logic->loads[0].pickers, PickerSettings(0, 2, 0, 0));
    EXPECT_TRUE(Range(1, false).Panels().empty()) << "a closed panel has no faces";
}

// Checks the beats beside range drums against faces drawn fresh for the same row, so the expected
// picture comes from the real template and not from fixed text.
class RangeBeatTest : public SpinnerScreenFixture {
protected:
    /// The drawing of a face freshly made from the variation's panel and set to `row`.
    std::string FreshDrawing(bool odd, int row) {
        const VariationData& variation = *hub->CurrentVariationData();
        platform::SceneObject& scratch = engine->ActiveScene()->CreateRoot("Scratch");
        SpinnerFaceSpinIt& face = engine->Instantiate(
            *engine->Templates().Find<SpinnerFaceSpinIt>(variation.panelTemplate), scratch);
        // Set before UpdateNumber, since the drawing is read straight after it with no frame
        // between.
        face.isOdd = odd;
        face.UpdateNumber(row);
        std::string drawing = Drawing(face.Object());
        engine->Destroy(scratch);
        return drawing;
    }

    void ExpectShows(const FlickRotationSettings& drum, bool odd, int row) {
        const RangeBeatController& beat = RangeBeat(drum);
        ASSERT_NE(beat.Face(), nullptr) << drum.Object().Name();
        EXPECT_EQ(beat.ShownRow(), row) << drum.Object().Name();
        EXPECT_EQ(Drawing(beat.Face()->Object()), FreshDrawing(odd, row))
            << drum.Object().Name() << " at row " << row;
    }
};

TEST_F(RangeBeatTest, EachDrumShowsTheBeatOfItsRowAsItTurns) {
    StartWith({});
    // Guards the test itself: if both rows drew the same, a beat stuck at row 1 would pass as row
    // 3. The catalogue gives them the hi-hats x--- and xx--.
    ASSERT_NE(FreshDrawing(false, 1), FreshDrawing(false, 3)) << "rows 1 and 3 differ";
    // Panel 0 covers the even beat list and panel 1 the odd one.
    for (const int panel : {0, 1}) {
        SCOPED_TRACE(fmt::format("panel {}", panel));
        const bool odd = panel % 2 == 1;
        OpenRange(panel);
        Tick();
        FlickRotationSettings& low = Range(panel, false);
        FlickRotationSettings& high = Range(panel, true);
        ExpectShows(low, odd, 1);
        ExpectShows(high, odd, 16);

        Flick(low, kUp);
        Flick(low, kUp);
        Tick();
        ExpectShows(low, odd, 3);
        for (int flick = 0; flick < 4; ++flick) {
            Flick(high, kDown);
        }
        Tick();
        ExpectShows(high, odd, 12);
        // Checked again because turning the max drum changes the min drum's rows, which must not
        // alter the beat it shows.
        ExpectShows(low, odd, 3);

        ConfirmRange(panel);
        Tick(2);
        EXPECT_EQ(RangeBeat(low).Face(), nullptr) << "a closed panel shows no beat";
    }
}

TEST_F(RangeBeatTest, APanelOpenedOnAnotherVariationShowsThatVariationsBeats) {
    StartWith({});
    OpenRange(2);
    Tick();
    ConfirmRange(2);
    Tick();
    // The first opening used the 16-beat variation. A panel that kept those faces or that band
    // would fail below, where SHORT has 8 beats and another face.
    hub->UpdateCurrentVariation("SHORT");
    OpenRange(2);
    Tick();
    ExpectShows(Range(2, false), false, 1);
    ExpectShows(Range(2, true), false, 8);
}

TEST_F(RangePanelTest, ABandThatHoldsTheShownPickKeepsIt) {
    StartWith({4, 0, 0, 0}); // spinner one shows 5
    OpenRange(0);
    Flick(Range(0, false), kUp);
    Flick(Range(0, false), kUp); // 3
    ConfirmRange(0);
    // Value 5 lies within 3 to 16, so taking the band leaves the stored pick at 5 - 1 = 4.
    EXPECT_EQ(Pattern(0).minRow, 3);
    EXPECT_EQ(Pattern(0).CurrentValue(), 5);
    EXPECT_EQ(hub->CurrentPickerValues()[0], 4);

    // The band lasts while the spinners are hidden and shown again, and the shown value is
    // still the stored pick's.
    spinners->ShowSpinners(false);
    Tick();
    spinners->ShowSpinners(true);
    Tick();
    EXPECT_EQ(Pattern(0).minRow, 3);
    EXPECT_EQ(Pattern(0).maxRow, 16);
    EXPECT_EQ(Pattern(0).CurrentValue(), 5);
    EXPECT_EQ(FrontText(Pattern(0)), "5");

    // Opening the panel again starts from the full band.
    spinners->ShowSettingsForSpinner(0, true);
    EXPECT_EQ(Range(0, false).CurrentValue(), 1);
    EXPECT_EQ(Range(0, true).CurrentValue(), 16);
}

TEST_F(RangePanelTest, MinAndMaxNeverCrossWhateverTheGestures) {
    StartWith({});
    OpenRange(2);
    // The fixed seed repeats the same gestures in each run, so a failing gesture number can be
    // reproduced.
    std::mt19937 random(12345);
    for (int gesture = 0; gesture < 120; ++gesture) {
        const bool onMax = random() % 2 == 1;
        FlickRotationSettings& spinner = Range(2, onMax);
        switch (random() % 3) {
        case 0:
            Flick(spinner, kUp);
            break;
        case 1:
            Flick(spinner, kDown);
            break;
        default:
            Tap(spinner);
            break;
        }
        const FlickRotationSettings& low = Range(2, false);
        const FlickRotationSettings& high = Range(2, true);
        SCOPED_TRACE(fmt::format("gesture {}: min {} in {}..{}, max {} in {}..{}", gesture,
                                 low.CurrentValue(), low.minRow, low.maxRow, high.CurrentValue(),
                                 high.minRow, high.maxRow));
        // Fatal, so the loop stops at the first gesture that breaks the order; the trace above
        // gives the state it left.
        ASSERT_LE(low.CurrentValue(), high.CurrentValue());
        ASSERT_GE(low.minRow, 1);
        ASSERT_LE(high.maxRow, 16);
        ASSERT_EQ(low.minRow, 1) << "the min spinner's rows start at the first quarter";
        ASSERT_EQ(high.maxRow, 16) << "the max spinner's rows end at the last quarter";
        ASSERT_LE(low.maxRow, high.CurrentValue());
        ASSERT_GE(high.minRow, low.CurrentValue());
    }
    ConfirmRange(2);
    EXPECT_GE(Pattern(2).CurrentValue(), Pattern(2).minRow);
    EXPECT_LE(Pattern(2).CurrentValue(), Pattern(2).maxRow);
}

TEST_F(RangePanelTest, AnUnknownPanelIsLoggedAndChangesNothing) {
    // Set first because TearDown would otherwise fail the test for the errors it provokes.
    faultsExpected = true;
    StartWith({});
    // Panels are numbered 0 to 3, so 4 here and -1 below test both sides of the range.
    spinners->ShowSettingsForSpinner(4, true);
    spinners->UpdateSpinnerFromSettings(-1, Pattern(0));
    EXPECT_EQ(spinners->ShowIndividualSpinner(7, false), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no range panel [4]"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no range panel [-1]"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no pattern spinner [7]"));
    EXPECT_EQ(Pattern(0).maxRow, 16);
}

} // namespace
} // namespace tamboro::testing
