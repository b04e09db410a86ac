// Touches on a spinner: capture, drag and its snap, flicks, taps, cancels and
// several fingers at once, driven through the engine's input one frame at a
// time.
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "spinner_test_support.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tamboro::testing {
namespace {

using platform::TouchPhase;

using GestureTest = SpinnerFixture;

// Brings a row or panel number into 0 to count - 1, for negative values too. In C++ the remainder
// takes the sign of the dividend, so -1 % 16 is -1; adding 16 gives 15, and the second remainder
// brings a value such as 16 + 3 back to 3. The count must be positive.
int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

// ---------------------------------------------------------------------------------------
// Drag and snap

struct DragCase {
    float steps;  // panels' worth of drag, positive up
    int rowSteps; // rows moved by the snap
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// so it has to stay in the namespace of the type.
void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.steps << " steps";
}

// SpinnerFixture already brings in the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class DragSnapTest : public SpinnerFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragSnapTest, ASlowDragSnapsToTheNearestRow) {
    // The same count goes into the spinner and into DragPixels, which turns steps into pixels for
    // a drum of that many faces. One step is then 360 / 8 = 45 degrees, the factor in the angle
    // check below.
    constexpr int kPanels = 8;
    TestSpinner& spinner = MakeSpinner({.panelCount = kPanels, .minRow = 1, .maxRow = 16});
    const DragCase c = GetParam();

    SlowDrag(spinner, DragPixels(c.steps, kPanels));
    // Read before Settle, while the drum still stands where the finger left it: 1.6 steps are 72
    // degrees, and the snap then goes on to 90.
    EXPECT_NEAR(spinner.DragAngle(), c.steps * 45.0f, 0.01f);
    Settle();

    const int row = Wrap(c.rowSteps, 16);
    EXPECT_EQ(spinner.CurrentRow(), row);
    // Rows wrap at 16 and panels at 8, so the two numbers differ after a turn downwards. A drag of
    // -1.6 steps snaps to -2, which is row 14 and panel 6, and the reported value is 1 + 14 = 15.
    EXPECT_EQ(spinner.FlickIndex(), Wrap(c.rowSteps, kPanels));
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[spinner.FlickIndex()]));
    // Comparing the whole list also proves that one gesture makes exactly one report.
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 1 + row}}));
    EXPECT_EQ(NudgesOf(1 + row), 1);
}

INSTANTIATE_TEST_SUITE_P(UpAndDown, DragSnapTest,
                         ::testing::Values(DragCase{1.6f, 2}, DragCase{1.52f, 2},
                                           DragCase{1.48f, 1}, DragCase{0.4f, 0},
                                           DragCase{-1.6f, -2}, DragCase{-1.52f, -2},
                                           DragCase{-1.48f, -1}, DragCase{-0.4f, 0}));

TEST_F(GestureTest, DraggingMovesTheFrontFaceAsFarAsTheFinger) {
    // Ten faces one unit high: the drum's radius is 0.5 / tan 18° units, 391 px on the
    // 1080-pixel-wide screen; a finger movement of one radius turns it by one radian.
    TestSpinner& spinner = MakeSpinner();
    const float radiusPixels = RadiusPixels(10);
    const glm::vec2 start = CentreOf(spinner);
    Touch(1, TouchPhase::Began, start);
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, radiusPixels * 0.5f));
    EXPECT_TRUE(spinner.IsDragged());
    EXPECT_NEAR(spinner.DragAngle(), glm::degrees(0.5f), 0.01f);
    EXPECT_TRUE(SameTurn(spinner.Turn(), glm::angleAxis(0.5f, glm::vec3(1.0f, 0.0f, 0.0f))));
    // Moving back towards the start gives the angle of the new offset, 0.25 rad, so the angle
    // follows the distance from the press and doesn't add up the path travelled.
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, radiusPixels * 0.25f));
    EXPECT_NEAR(spinner.DragAngle(), glm::degrees(0.25f), 0.01f);
    // The front face's centre, r sin θ above the axis, keeps within 1.5 % of the finger.
    const float faceY = radiusPixels * std::sin(glm::radians(spinner.DragAngle()));
    // The face moves on a circle while the finger moves on a line: sin 0.25 is 0.2474, about 1 %
    // less than 0.25, which fits the 1.5 % allowed. The gap grows with the angle, so a longer drag
    // would need a wider tolerance.
    EXPECT_NEAR(faceY, radiusPixels * 0.25f, radiusPixels * 0.25f * 0.015f);
}

// The same gesture, given in fractions of the screen, moves the same rows at every size: the
// drum is measured in its projected size, flick speed and slop in screen heights.
struct ScaledGesture {
    const char* name;
    float dy;     // fraction of the screen height, positive up
    int frames;   // frames the movement takes
    // A resting sample before the release is what makes the gesture a drag with a snap to the
    // nearest row; without it, the speed of the movement decides whether it is a flick.
    bool pause;   // the finger rests before it lifts
    int rowSteps; // rows moved
};

void PrintTo(const ScaledGesture& g, std::ostream* out) {
    *out << g.name;
}

class ScreenSizeTest : public SpinnerFixture,
                       public ::testing::WithParamInterface<ScaledGesture> {};

TEST_P(ScreenSizeTest, AGestureInScreenFractionsMovesTheSameRowsAtEverySize) {
    const ScaledGesture g = GetParam();
    // The three sizes have nearly the same 9:16 shape, so the drum takes up the same share of the
    // height in each.
    for (const glm::ivec2 size :
         {glm::ivec2(1080, 1920), glm::ivec2(405, 720), glm::ivec2(547, 972)}) {
        SCOPED_TRACE(fmt::format("{} x {}", size.x, size.y));
        UseScreen(size.x, size.y);
        reports.clear();
        // Each size gets its own spinner, made after UseScreen. The name carries the width so that
        // a failure or a report can be told from those of the other sizes.
        TestSpinner& spinner = MakeSpinner({.name = fmt::format("s{}", size.x), .panelCount = 7});
        const glm::vec2 start = CentreOf(spinner);
        Touch(1, TouchPhase::Began, start);
        for (int frame = 1; frame <= g.frames; ++frame) {
            // Moves the finger in equal parts, so that the last sample lands on the end point:
            // with 20 frames and dy 0.2, each frame covers a hundredth of the screen height.
            const float done = static_cast<float>(frame) / static_cast<float>(g.frames);
            Touch(1, TouchPhase::Moved, start + FractionOf(0.0f, g.dy * done));
        }
        const glm::vec2 end = start + FractionOf(0.0f, g.dy);
        if (g.pause) {
            Touch(1, TouchPhase::Stationary, end);
        }
        Touch(1, TouchPhase::Ended, end);
        Settle();
        // With a row worth 12.4 % of the height, a slow drag of 0.2 is 1.61 rows and snaps to 2,
        // -0.125 is about -1.01 and snaps to -1, and 0.05 is 0.4 and falls back to 0. The flicks
        // of 0.1 move one row because of their speed.
        EXPECT_EQ(spinner.CurrentRow(), Wrap(g.rowSteps, 16));
        // Stops here if the count is wrong, since the next line reads the first report.
        ASSERT_EQ(reports.size(), 1U);
        EXPECT_EQ(reports[0].value, 1 + Wrap(g.rowSteps, 16));
        // The next spinner is made in the same place, so this one has to be inactive or both would
        // be under the finger.
        spinner.Object().SetActive(false);
    }
}

// One row of a seven-face drum one unit high: 0.90 rad of a 1.04-unit radius, 0.94 units,
// that is 12.4 % of the screen height.
INSTANTIATE_TEST_SUITE_P(
    Fractions, ScreenSizeTest,
    ::testing::Values(ScaledGesture{"slow drag a fifth up", 0.2f, 20, true, 2},
                      ScaledGesture{"slow drag an eighth down", -0.125f, 20, true, -1},
                      ScaledGesture{"slow drag a twentieth up", 0.05f, 20, true, 0},
                      ScaledGesture{"flick a tenth up", 0.1f, 2, false, 1},
                      ScaledGesture{"flick a tenth down", -0.1f, 2, false, -1},
                      ScaledGesture{"slow short flick", 0.04f, 30, false, 0},
                      ScaledGesture{"jitter under the slop", 0.008f, 1, false, 0}),
    [](const ::testing::TestParamInfo<ScaledGesture>& param) {
        std::string name = param.param.name;
        // GoogleTest doesn't accept spaces in the name of a parameterised test.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// ---------------------------------------------------------------------------------------
// Flicks

struct FlickCase {
    float pixels;
    int rowSteps;
};

void PrintTo(const FlickCase& c, std::ostream* out) {
    *out << c.pixels << " px";
}

class PaginatedFlickTest : public SpinnerFixture,
                           public ::testing::WithParamInterface<FlickCase> {};

TEST_P(PaginatedFlickTest, AFastSwipeMovesExactlyOneRowWhateverItsLength) {
    // The default spinner is paginated and has 16 rows on 10 panels, so a flick down from the
    // start gives row 15, panel 9 and the reported value 16.
    TestSpinner& spinner = MakeSpinner();
    FastSwipe(spinner, GetParam().pixels);
    // Checked before Settle: a release starts the turn to the new row, and the flag stays set
    // while that turn runs.
    EXPECT_TRUE(spinner.IsFlicked());
    Settle();
    const int row = Wrap(GetParam().rowSteps, 16);
    EXPECT_EQ(spinner.CurrentRow(), row);
    EXPECT_EQ(spinner.FlickIndex(), Wrap(GetParam().rowSteps, 10));
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[spinner.FlickIndex()]));
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 1 + row}}));
}

INSTANTIATE_TEST_SUITE_P(UpAndDown, PaginatedFlickTest,
                         ::testing::Values(FlickCase{200.0f, 1}, FlickCase{1500.0f, 1},
                                           FlickCase{-200.0f, -1}, FlickCase{-1500.0f, -1}));

class SpeedFlickTest : public SpinnerFixture, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(SpeedFlickTest, ANonPaginatedFlickMovesRowsBySpeedUpToHalfTheDrum) {
    // Ten panels; the swipe moves in one frame and is released one frame later,
    // so the release speed is Δy × 30 per second and rows = ceil(Δy / 256), at
    // most 5.
    TestSpinner& spinner = MakeSpinner({.isPaginated = false});
    // For example, 300 px is 1.17 units of 256 and moves 2 rows, and 1000 px is 3.9 units and
    // moves 4. A swipe of 1300 px would be 6 rows, but half of ten panels limits it to 5. Exactly
    // 256 px still moves just 1.
    FastSwipe(spinner, GetParam().pixels);
    Settle();
    EXPECT_EQ(spinner.CurrentRow(), Wrap(GetParam().rowSteps, 16));
    EXPECT_EQ(spinner.FlickIndex(), Wrap(GetParam().rowSteps, 10));
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[spinner.FlickIndex()]));
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedFlickTest,
                         ::testing::Values(FlickCase{100.0f, 1}, FlickCase{256.0f, 1},
                                           FlickCase{300.0f, 2}, FlickCase{600.0f, 3},
                                           FlickCase{1000.0f, 4}, FlickCase{1300.0f, 5},
                                           FlickCase{2000.0f, 5}, FlickCase{-300.0f, -2}));

TEST_F(GestureTest, AFasterNonPaginatedFlickNeverTravelsLessThanASlowerOne) {
    // Strokes of every length and pace, released where the finger last moved.
    // Rows follow the speed of the stroke's end: a long slow drag does not outrun
    // a short quick flick.
    struct Stroke {
        float pixelsPerFrame;
        int frames;
    };
    // At least four frames each, so the release speed is 45 × pixelsPerFrame per
    // second.
    const std::vector<Stroke> strokes = {{10.0f, 60}, {20.0f, 30}, {40.0f, 15}, {100.0f, 6},
                                         {180.0f, 4}, {250.0f, 4}, {350.0f, 5}, {500.0f, 4},
                                         {700.0f, 4}, {1000.0f, 4}};
    std::vector<std::pair<float, int>> rowsBySpeed;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const Stroke stroke = strokes[i];
        TestSpinner& spinner = MakeSpinner(
            {.name = "s" + std::to_string(i), .minRow = 1, .maxRow = 40, .isPaginated = false});
        glm::vec2 at = CentreOf(spinner);
        Touch(1, TouchPhase::Began, at);
        for (int frame = 0; frame < stroke.frames; ++frame) {
            at.y += stroke.pixelsPerFrame;
            Touch(1, TouchPhase::Moved, at);
        }
        Touch(1, TouchPhase::Ended, at);
        ASSERT_TRUE(spinner.IsFlicked());
        // The row changes at the release and not when the drum comes to rest, so there is no need
        // to settle here. The travel is at most five rows from row 0, so the row number is also
        // the number of rows moved and never wraps.
        rowsBySpeed.emplace_back(stroke.pixelsPerFrame, spinner.CurrentRow());
        spinner.Object().SetActive(false);
    }
    // Pairs sort by speed first, so the loop below can compare each stroke with the next slower
    // one, whatever the order of the list above.
    std::ranges::sort(rowsBySpeed);
    for (std::size_t i = 1; i < rowsBySpeed.size(); ++i) {
        EXPECT_GE(rowsBySpeed[i].second, rowsBySpeed[i - 1].second)
            << rowsBySpeed[i].first << " px per frame against " << rowsBySpeed[i - 1].first;
    }
    EXPECT_EQ(rowsBySpeed.front().second, 1) << "a slow 600 px drag over a second";
    EXPECT_EQ(rowsBySpeed.back().second, 5);
}

TEST_F(GestureTest, ANonPaginatedFlickInNoTimeMovesHalfTheDrum) {
    // Press and release in the same frame: the speed is infinite.
    TestSpinner& spinner = MakeSpinner({.isPaginated = false});
    const glm::vec2 start = CentreOf(spinner);
    // Both phases are queued before a single Tick, so that the spinner receives them in one frame
    // and no time passes between them.
    Queue(1, TouchPhase::Began, start);
    Queue(1, TouchPhase::Ended, start + glm::vec2(0.0f, 100.0f));
    Tick();
    EXPECT_EQ(spinner.CurrentRow(), 5);
}

TEST_F(GestureTest, AFlickWithoutMovementSamplesComesToRestOnTheReportedRow) {
    // Press and release far apart with no sample between: a flick that never
    // dragged. The drum turns to the new row, and the next flick moves one face
    // further.
    for (const bool paginated : {true, false}) {
        SCOPED_TRACE(paginated ? "paginated" : "by speed");
        reports.clear();
        TestSpinner& spinner =
            MakeSpinner({.name = paginated ? "paged" : "free", .isPaginated = paginated});
        Touch(1, TouchPhase::Began, CentreOf(spinner));
        Touch(1, TouchPhase::Ended, CentreOf(spinner) + glm::vec2(0.0f, 200.0f));
        const int row = spinner.CurrentRow();
        // Paginated mode moves one row, while the other mode moves as many as the speed gives, so
        // only the lower limit is shared by the two.
        EXPECT_GE(row, 1);
        // Indexing the locations by row works only because the spinner starts at row 0 on panel 0
        // and the flick stays within the ten panels. Further on, the row and the panel index go
        // separate ways.
        EXPECT_TRUE(SameTurn(spinner.FlickDestination(), spinner.FlickLocations()[row]));
        Settle();
        EXPECT_EQ(spinner.ShownAt(row), 1 + row) << "the front face shows the reported value";
        EXPECT_EQ(reports, (std::vector<Report>{{spinner.Object().Name(), 1 + row}}));

        Touch(1, TouchPhase::Began, CentreOf(spinner));
        Touch(1, TouchPhase::Ended, CentreOf(spinner) - glm::vec2(0.0f, 200.0f));
        Settle();
        const int back = spinner.CurrentRow();
        // The second flick mirrors the first and must not pass row 0: the row would wrap to 15 and
        // fail here, before it is used as a panel index.
        EXPECT_LT(back, row);
        EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[back]));
        EXPECT_EQ(spinner.ShownAt(back), 1 + back);
        spinner.Object().SetActive(false);
    }
}

// The panel that faces the camera: its world turn is none.
int FrontEntry(const TestSpinner& spinner) {
    for (std::size_t entry = 0; entry < spinner.Panels().size(); ++entry) {
        const SpinnerFace* face = spinner.Panels()[entry].Get();
        // An entry without a face is passed over but still counted, which keeps the result
        // comparable with FlickIndex.
        if (face != nullptr &&
            SameTurn(face->Object().WorldRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) {
            return static_cast<int>(entry);
        }
    }
    // No panel faces the camera, as when the drum rests between two faces. The caller must test
    // for this before using the result as an index.
    return -1;
}

TEST_F(GestureTest, WhateverTheGestureTheDrumRestsOnTheFaceOfTheReportedValue) {
    struct Gesture {
        const char* name;
        std::function<void(TestSpinner&)> run;
    };
    // Starts the reset's free turn (the drum at its home turn showing another row) and
    // runs a few of its frames, so the gesture that follows arrives mid-turn.
    const auto midReset = [this](TestSpinner& s) {
        // An earlier gesture may have left another panel in front. This first reset brings the
        // drum home, so that the turn started below begins from the home position each time.
        if (s.FlickIndex() != 0) {
            s.ResetSpinnerHandler();
            Settle();
        }
        // Picks row 5 as the new start value while panel 0 is still in front; the difference
        // between the two gives the next reset something to turn through.
        s.SetStartValue(s.minRow + 5);
        s.ResetSpinnerHandler();
        // A failed ASSERT returns from this lambda only, so the gesture that called it still goes
        // on. The check makes sure that a turn is really running before the frames below.
        ASSERT_GT(s.RotationTime(), 0.0f);
        Tick(8);
    };
    const auto at = [this](const TestSpinner& s, float dy) {
        return CentreOf(s) + glm::vec2(0.0f, dy);
    };
    // The gestures run in this order on one spinner and each starts where the last one came to
    // rest. Moving or adding an entry therefore changes the starting row and panel of those after
    // it, and the checks compare states with each other instead of with fixed rows.
    const std::vector<Gesture> gestures = {
        {"tap", [this](const TestSpinner& s) { Tap(s); }},
        {"fast swipe up", [this](const TestSpinner& s) { FastSwipe(s, 300.0f); }},
        {"release far up without samples",
         [this, at](const TestSpinner& s) {
             Touch(1, TouchPhase::Began, at(s, 0.0f));
             Touch(1, TouchPhase::Ended, at(s, 400.0f));
         }},
        {"release far down without samples",
         [this, at](const TestSpinner& s) {
             Touch(1, TouchPhase::Began, at(s, 0.0f));
             Touch(1, TouchPhase::Ended, at(s, -150.0f));
         }},
        {"slow drag", [this](const TestSpinner& s) { SlowDrag(s, 1300.0f); }},
        {"press during a snap, still release",
         [this](const TestSpinner& s) {
             // The ten frames are too few for the snap to finish, so the tap arrives in the middle
             // of the turn and its still release has to complete it.
             FastSwipe(s, -300.0f);
             Tick(10);
             Tap(s);
         }},
        {"tap with a little movement",
         [this, at](const TestSpinner& s) {
             Touch(1, TouchPhase::Began, at(s, 0.0f));
             // 9 px lies under the touch slop of 19.2 px, so this must end like a tap without
             // movement.
             Touch(1, TouchPhase::Moved, at(s, 9.0f));
             Touch(1, TouchPhase::Ended, at(s, 9.0f));
         }},
        {"mostly sideways",
         [this](const TestSpinner& s) {
             const glm::vec2 start = CentreOf(s);
             Touch(1, TouchPhase::Began, start);
             // The movement is three times as wide as it is high, so it is no flick in spite of
             // its speed, and its vertical part is treated as a drag.
             Touch(1, TouchPhase::Moved, start + glm::vec2(300.0f, 100.0f));
             Touch(1, TouchPhase::Ended, start + glm::vec2(300.0f, 100.0f));
         }},
        {"drag, pause, release",
         [this, at](const TestSpinner& s) {
             Touch(1, TouchPhase::Began, at(s, 0.0f));
             Touch(1, TouchPhase::Moved, at(s, -500.0f));
             Touch(1, TouchPhase::Stationary, at(s, -500.0f));
             Touch(1, TouchPhase::Ended, at(s, -500.0f));
         }},
        {"flick up during a reset turn",
         [this, midReset](TestSpinner& s) {
             midReset(s);
             FastSwipe(s, 300.0f);
         }},
        {"flick down during a reset turn",
         [this, midReset](TestSpinner& s) {
             midReset(s);
             FastSwipe(s, -300.0f);
         }},
        {"drag one row during a reset turn",
         [this, midReset](TestSpinner& s) {
             midReset(s);
             // The 8 has to match the panelCount of the spinners made below. 1.2 steps are nearest
             // to one row.
             SlowDrag(s, DragPixels(1.2f, 8));
         }},
        {"tap during a reset turn",
         [this, midReset](TestSpinner& s) {
             midReset(s);
             Tap(s);
         }},
        {"press during a reset turn, drag after it ended",
         [this, midReset, at](TestSpinner& s) {
             midReset(s);
             Touch(1, TouchPhase::Began, at(s, 0.0f));
             // The finger stays down while the reset turn runs out, so the drag that follows
             // starts from a different turn than the one at the press.
             Tick(40);
             Touch(1, TouchPhase::Moved, at(s, DragPixels(-1.2f, 8)));
             Touch(1, TouchPhase::Stationary, at(s, DragPixels(-1.2f, 8)));
             Touch(1, TouchPhase::Ended, at(s, DragPixels(-1.2f, 8)));
         }},
    };
    for (const bool paginated : {true, false}) {
        TestSpinner& spinner = MakeSpinner(
            {.name = paginated ? "paged" : "free", .panelCount = 8, .isPaginated = paginated});
        for (const Gesture& gesture : gestures) {
            SCOPED_TRACE(std::string(gesture.name) + (paginated ? ", paginated" : ", by speed"));
            reports.clear();
            gesture.run(spinner);
            Settle();
            // Guards the calls of back() below, which need at least one report.
            ASSERT_FALSE(reports.empty());
            const int front = FrontEntry(spinner);
            ASSERT_GE(front, 0) << "no face rests at the front";
            EXPECT_EQ(front, spinner.FlickIndex());
            // Uses the last report because some gestures make two, such as the swipe followed by a
            // tap. The panel in front, the reported value and the spinner's current value must all
            // agree.
            EXPECT_EQ(spinner.ShownAt(front), reports.back().value);
            EXPECT_EQ(reports.back().value, spinner.CurrentValue());
        }
        spinner.Object().SetActive(false);
    }
}

TEST_F(GestureTest, AFastSwipeMoreHorizontalThanVerticalOnlySnapsTheDrag) {
    TestSpinner& spinner = MakeSpinner();
    const glm::vec2 start = CentreOf(spinner);
    // A rise of 50 px is past the slop, and by itself at this speed would be a flick of one row.
    // As a drag it turns the drum by about 7 degrees, less than half of the 36 degree step, so the
    // snap goes back to row 0.
    const glm::vec2 end = start + glm::vec2(400.0f, 50.0f);
    Touch(1, TouchPhase::Began, start);
    Touch(1, TouchPhase::Moved, end);
    Touch(1, TouchPhase::Ended, end);
    EXPECT_TRUE(spinner.IsFlicked()) << "the drag snap runs";
    EXPECT_TRUE(SameTurn(spinner.FlickDestination(), spinner.FlickLocations()[0]));
    Settle();
    EXPECT_EQ(spinner.CurrentRow(), 0);
    EXPECT_TRUE(SameTurn(spinner.Turn(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 1}}));
}

TEST_F(GestureTest, AChangeOfDirectionStartsANewStroke) {
    // A slow rise, then a short fast fall below the start: only the fall counts,
    // and it is a flick down. Measured from the touch start, the whole gesture
    // would be slow.
    TestSpinner& spinner = MakeSpinner();
    const glm::vec2 start = CentreOf(spinner);
    Touch(1, TouchPhase::Began, start);
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, 100.0f));
    Tick(60);
    // The finger turns back here, at 100 px above the start, and the new stroke is counted from
    // that point: 350 px down in two frames.
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, -50.0f));
    Touch(1, TouchPhase::Ended, start + glm::vec2(0.0f, -250.0f));
    EXPECT_EQ(spinner.CurrentRow(), 15);
    EXPECT_EQ(spinner.FlickIndex(), 9);
}

TEST_F(GestureTest, APauseBeforeReleaseTurnsAFlickIntoASnap) {
    struct Case {
        bool pause;
        int row;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        TestSpinner& spinner = MakeSpinner({.name = c.pause ? "paused" : "quick"});
        // 100 px is a turn of 15°, less than half a step.
        const glm::vec2 end = CentreOf(spinner) + glm::vec2(0.0f, 100.0f);
        Touch(1, TouchPhase::Began, CentreOf(spinner));
        Touch(1, TouchPhase::Moved, end);
        // A single resting sample at the end point is all that separates the two cases. It
        // restarts the stroke's distance, so the release finds no movement to count as a flick and
        // the 15 degree turn snaps back.
        if (c.pause) {
            Touch(1, TouchPhase::Stationary, end);
        }
        Touch(1, TouchPhase::Ended, end);
        EXPECT_EQ(spinner.CurrentRow(), c.row) << (c.pause ? "paused" : "quick");
        spinner.Object().SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------
// Touch slop

struct SlopCase {
    glm::vec2 movement; // from the press to the release
    // Without the sample, the release position alone has to decide between a tap and a flick, as
    // in the case of -20 px.
    bool withSample;    // a movement sample where the finger is released
    int rowSteps;       // rows moved by the release
};

void PrintTo(const SlopCase& c, std::ostream* out) {
    *out << c.movement.x << "," << c.movement.y << " px" << (c.withSample ? " moved" : "");
}

class TouchSlopTest : public SpinnerFixture, public ::testing::WithParamInterface<SlopCase> {};

TEST_P(TouchSlopTest, MovementUnderAHundredthOfTheScreenIsATap) {
    // 1920 px high: the slop is 19.2 px, whichever way the finger moves.
    TestSpinner& spinner = MakeSpinner();
    const SlopCase c = GetParam();
    const glm::vec2 start = CentreOf(spinner);
    Touch(1, TouchPhase::Began, start);
    if (c.withSample) {
        Touch(1, TouchPhase::Moved, start + c.movement);
    }
    Touch(1, TouchPhase::Ended, start + c.movement);
    // The angle is checked only for taps, as a movement past the slop does turn the drum. The
    // cases lie close to the limit of 19.2 px: 19 px is a tap and 20 px a flick, and (10, 15) is
    // 18.0 px long and so still a tap.
    if (c.rowSteps == 0) {
        EXPECT_FALSE(spinner.IsDragged());
        EXPECT_EQ(spinner.DragAngle(), 0.0f);
    }
    Settle();
    const int row = Wrap(c.rowSteps, 16);
    EXPECT_EQ(spinner.CurrentRow(), row);
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[spinner.FlickIndex()]));
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 1 + row}}));
}

INSTANTIATE_TEST_SUITE_P(
    Movements, TouchSlopTest,
    ::testing::Values(SlopCase{{0.0f, 9.0f}, true, 0}, SlopCase{{0.0f, -9.0f}, true, 0},
                      SlopCase{{0.0f, 9.0f}, false, 0}, SlopCase{{0.0f, 19.0f}, true, 0},
                      SlopCase{{10.0f, 15.0f}, true, 0}, SlopCase{{0.0f, 20.0f}, true, 1},
                      SlopCase{{0.0f, -20.0f}, false, -1}, SlopCase{{6.0f, 20.0f}, true, 1}));

TEST_F(GestureTest, TheFirstSampleBeyondTheSlopTurnsTheDrumByTheWholeMovement) {
    TestSpinner& spinner = MakeSpinner();
    const glm::vec2 start = CentreOf(spinner);
    Touch(1, TouchPhase::Began, start);
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, 12.0f));
    EXPECT_EQ(spinner.DragAngle(), 0.0f);
    EXPECT_FALSE(spinner.IsDragged());
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, 48.0f));
    EXPECT_TRUE(spinner.IsDragged());
    // The angle counts from the press and not from the edge of the slop: 48 / 391 rad is about 7.0
    // degrees, where leaving out the first 19.2 px would give about 4.2.
    EXPECT_NEAR(spinner.DragAngle(), glm::degrees(48.0f / RadiusPixels(10)), 1e-3f);
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, 40.0f));
    EXPECT_NEAR(spinner.DragAngle(), glm::degrees(40.0f / RadiusPixels(10)), 1e-3f)
        << "once beyond the slop every sample turns the drum, back into it too";
}

TEST_F(GestureTest, APauseKeepsTheStrokeStartTime) {
    // A pause restarts the stroke's distance but not its time: a short quick move
    // after a long pause is measured over the whole time since the press, and is
    // no flick.
    TestSpinner& spinner = MakeSpinner();
    const glm::vec2 start = CentreOf(spinner);
    Touch(1, TouchPhase::Began, start);
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, 30.0f));
    // Sixty frames are about a second, long enough to make the average speed of the last 60 px too
    // low for a flick.
    for (int frame = 0; frame < 60; ++frame) {
        Touch(1, TouchPhase::Stationary, start + glm::vec2(0.0f, 30.0f));
    }
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, 60.0f));
    Touch(1, TouchPhase::Ended, start + glm::vec2(0.0f, 90.0f));
    Settle();
    // The drum has followed the finger for the whole 90 px, about 13 degrees. That is less than
    // half a step of 36, so the snap returns to the first row.
    EXPECT_EQ(spinner.CurrentRow(), 0);
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 1}}));
}

// ---------------------------------------------------------------------------------------
// Wrap-around

TEST_F(GestureTest, RowsAndPanelIndexWrapIndependently) {
    TestSpinner& spinner = MakeSpinner(); // 16 rows on 10 panels
    // The swipes follow each other without settling, since the row and the panel index move on at
    // each release. Twelve flicks give row 12 and panel 12 - 10 = 2, four more give row 0 and
    // panel 6, and one back gives row 15 and panel 5.
    for (int flick = 0; flick < 12; ++flick) {
        FastSwipe(spinner, 200.0f);
    }
    EXPECT_EQ(spinner.CurrentRow(), 12);
    EXPECT_EQ(spinner.FlickIndex(), 2);
    for (int flick = 0; flick < 4; ++flick) {
        FastSwipe(spinner, 200.0f);
    }
    EXPECT_EQ(spinner.CurrentRow(), 0) << "past the last row comes the first";
    EXPECT_EQ(spinner.FlickIndex(), 6);
    FastSwipe(spinner, -200.0f);
    EXPECT_EQ(spinner.CurrentRow(), 15) << "before the first row comes the last";
    EXPECT_EQ(spinner.FlickIndex(), 5);
    Settle();
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[5]));
    // Panel 5 has shown other rows on the way round, so its value must have been renewed: row 15
    // reads 1 + 15 = 16.
    EXPECT_EQ(spinner.ShownAt(5), 16);
}

TEST_F(GestureTest, AFlickDownFromTheHomeTurnWrapsThePanelIndex) {
    TestSpinner& spinner = MakeSpinner();
    FastSwipe(spinner, -200.0f);
    EXPECT_EQ(spinner.CurrentRow(), 15);
    EXPECT_EQ(spinner.FlickIndex(), 9);
}

// ---------------------------------------------------------------------------------------
// Taps and the report

TEST_F(GestureTest, ATapReportsTheUnchangedValueAndLogsANudge) {
    TestSpinner& spinner = MakeSpinner();
    // Setting a start value changes the row but not the panel index: value 7 is row 6 with minRow
    // 1, still on panel 0. It makes no report either, as the list below holds only the one from
    // the tap.
    spinner.SetStartValue(7);
    Tap(spinner);
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 7}}));
    EXPECT_EQ(NudgesOf(7), 1);
    EXPECT_EQ(NudgeCount(), 1);
    EXPECT_TRUE(spinner.IsFlicked());
    EXPECT_TRUE(SameTurn(spinner.FlickDestination(), spinner.FlickLocations()[0]));
    Settle();
    EXPECT_EQ(spinner.CurrentRow(), 6);
    EXPECT_EQ(spinner.ShownAt(0), 7) << "the front face shows the start value";
}

TEST_F(GestureTest, ATapAfterAFlickKeepsTheFlickedPanelInFront) {
    TestSpinner& spinner = MakeSpinner();
    FastSwipe(spinner, 200.0f);
    Settle();
    Tap(spinner);
    Settle();
    EXPECT_EQ(spinner.CurrentRow(), 1);
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[1]));
    // The second entry is the tap's: a release reports the value even when it hasn't changed.
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 2}, {"spinner", 2}}));
}

TEST_F(GestureTest, APressDuringASnapStopsItAndAStillReleaseCompletesIt) {
    TestSpinner& spinner = MakeSpinner();
    FastSwipe(spinner, 200.0f);
    Tick(10);
    ASSERT_TRUE(spinner.IsFlicked());
    // Kept from before the press, so that the checks below can show that the still release goes on
    // to the same destination and doesn't choose a new one.
    const glm::quat destination = spinner.FlickDestination();

    Touch(1, TouchPhase::Began, CentreOf(spinner));
    EXPECT_FALSE(spinner.IsFlicked());
    const glm::quat stopped = spinner.Turn();
    EXPECT_FALSE(SameTurn(stopped, destination));
    Tick(10);
    EXPECT_TRUE(SameTurn(spinner.Turn(), stopped)) << "the snap stays stopped while held";

    Touch(1, TouchPhase::Ended, CentreOf(spinner));
    EXPECT_TRUE(spinner.IsFlicked());
    EXPECT_TRUE(SameTurn(spinner.FlickDestination(), destination));
    Settle();
    EXPECT_TRUE(SameTurn(spinner.Turn(), destination));
    EXPECT_EQ(spinner.CurrentRow(), 1);
    // Both releases report, the swipe's and the still one, with the same value because the row
    // moved only once.
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 2}, {"spinner", 2}}));
}

TEST_F(GestureTest, TheSnapStartsSlowlyAndLastsAboutASecond) {
    TestSpinner& spinner = MakeSpinner();
    FastSwipe(spinner, 200.0f);
    const glm::quat destination = spinner.FlickDestination();
    int frames = 0;
    // The limit of 120 frames ends the loop if the snap never finishes; the range check below then
    // fails instead of the test hanging.
    while (spinner.IsFlicked() && frames < 120) {
        Tick();
        ++frames;
    }
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 62);
    // Compared exactly, not with SameTurn: a small remainder left by the interpolation would fail
    // here.
    EXPECT_EQ(spinner.Turn(), destination) << "the snap ends exactly on its destination";
}

TEST_F(GestureTest, SpeedMultiplierShortensTheSnap) {
    TestSpinner& spinner = MakeSpinner();
    spinner.speedMultiplier = 4;
    FastSwipe(spinner, 200.0f);
    // At four times the speed, the snap of about 60 frames takes about 15, so 16 are enough.
    Tick(16);
    EXPECT_FALSE(spinner.IsFlicked());
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[1]));
}

// ---------------------------------------------------------------------------------------
// Cancel, misses and capture

TEST_F(GestureTest, ACancelledTouchNeitherSnapsNorReports) {
    TestSpinner& spinner = MakeSpinner();
    const glm::vec2 start = CentreOf(spinner);
    Touch(1, TouchPhase::Began, start);
    // 600 px is a turn of about 88 degrees, or 2.4 steps. A normal release here would move the
    // row, so the unchanged row below is due to the cancel.
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, 600.0f));
    const glm::quat dragged = spinner.Turn();
    Touch(1, TouchPhase::Canceled, start + glm::vec2(0.0f, 600.0f));
    EXPECT_FALSE(spinner.IsTouching());
    EXPECT_FALSE(spinner.IsFlicked());
    // Gives a snap or a late report time to show up before the checks.
    Tick(30);
    EXPECT_TRUE(SameTurn(spinner.Turn(), dragged));
    EXPECT_EQ(spinner.CurrentRow(), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(NudgeCount(), 0);

    // The snap destination is the front panel's turn again, so a tap turns it
    // home.
    EXPECT_TRUE(SameTurn(spinner.FlickDestination(), spinner.FlickLocations()[0]));
    Tap(spinner);
    Settle();
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[0]));
}

TEST_F(GestureTest, ATouchThatMissesTheHitAreaIsIgnored) {
    TestSpinner& spinner = MakeSpinner();
    const glm::vec2 outside = PixelOf(1.5f, 0.0f);
    Touch(1, TouchPhase::Began, outside);
    EXPECT_FALSE(spinner.IsTouching());
    // The spinner takes a finger only at its press, so the later samples of a finger that missed
    // have no effect, however far it moves.
    Touch(1, TouchPhase::Moved, outside + glm::vec2(0.0f, 500.0f));
    Touch(1, TouchPhase::Ended, outside + glm::vec2(0.0f, 500.0f));
    EXPECT_EQ(spinner.DragAngle(), 0.0f);
    EXPECT_EQ(spinner.CurrentRow(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(GestureTest, ATouchOnACanvasControlOverTheSpinnerIsTheControls) {
    TestSpinner& spinner = MakeSpinner();
    // A popup panel over the lower half of the screen, the spinner's centre included.
    platform::SceneObject& popup = engine.CreateObject("Popup");
    popup.AddComponent<platform::Canvas>();
    auto& panel = popup.CreateChild("Panel").AddComponent<platform::RectTransform>();
    panel.Stretch({0.0f, 0.0f}, {0.0f, 960.0f});
    panel.Object().AddComponent<platform::SpriteImage>();

    const glm::vec2 centre = CentreOf(spinner);
    Touch(1, TouchPhase::Began, centre);
    // The press landed on the panel, so the whole touch belongs to it and the spinner gets no part
    // of this long movement.
    Touch(1, TouchPhase::Moved, centre + glm::vec2(0.0f, 500.0f));
    Touch(1, TouchPhase::Ended, centre + glm::vec2(0.0f, 500.0f));
    EXPECT_EQ(spinner.DragAngle(), 0.0f);
    EXPECT_EQ(spinner.CurrentRow(), 0);
    EXPECT_TRUE(reports.empty());

    popup.SetActive(false);
    FastSwipe(spinner, 200.0f);
    EXPECT_EQ(spinner.CurrentRow(), 1) << "without the popup the drum turns again";
}

TEST_F(GestureTest, ASecondFingerOnAHeldSpinnerIsIgnored) {
    TestSpinner& spinner = MakeSpinner();
    const glm::vec2 start = CentreOf(spinner);
    Touch(1, TouchPhase::Began, start);
    Touch(2, TouchPhase::Began, start);
    Touch(2, TouchPhase::Moved, start + glm::vec2(0.0f, 900.0f));
    // Neither the movement nor the release of finger 2 may reach the drum, and its release mustn't
    // end the hold of finger 1.
    Touch(2, TouchPhase::Ended, start + glm::vec2(0.0f, 900.0f));
    EXPECT_TRUE(spinner.IsTouching());
    EXPECT_EQ(spinner.DragAngle(), 0.0f);
    EXPECT_TRUE(reports.empty());
    Touch(1, TouchPhase::Ended, start);
    EXPECT_EQ(reports, (std::vector<Report>{{"spinner", 1}}));
}

TEST_F(GestureTest, SeveralSpinnersTurnAtOnceWithDifferentFingers) {
    TestSpinner& left = MakeSpinner({.name = "left", .x = -1.3f, .panelCount = 8});
    TestSpinner& right = MakeSpinner({.name = "right", .x = 1.3f, .panelCount = 8});
    const glm::vec2 leftStart = CentreOf(left);
    const glm::vec2 rightStart = CentreOf(right);
    const glm::vec2 leftEnd = leftStart + glm::vec2(0.0f, DragPixels(1.6f, 8));
    const glm::vec2 rightEnd = rightStart - glm::vec2(0.0f, DragPixels(1.2f, 8));

    Queue(1, TouchPhase::Began, leftStart);
    Queue(2, TouchPhase::Began, rightStart);
    Tick();
    // From here on the right spinner's finger is queued first, the reverse of the order in which
    // the spinners were made. This shows that the order of the reports doesn't come from the order
    // of the touches.
    Queue(2, TouchPhase::Moved, rightEnd);
    Queue(1, TouchPhase::Moved, leftEnd);
    Tick();
    // The resting frame makes both gestures drags, so the distance decides: 1.6 steps up snap to
    // row 2, and 1.2 steps down snap to -1, which wraps to row 15 and panel 7.
    Queue(1, TouchPhase::Stationary, leftEnd);
    Queue(2, TouchPhase::Stationary, rightEnd);
    Tick();
    Queue(2, TouchPhase::Ended, rightEnd);
    Queue(1, TouchPhase::Ended, leftEnd);
    Tick();
    Settle();

    EXPECT_EQ(left.CurrentRow(), 2);
    EXPECT_EQ(right.CurrentRow(), 15);
    EXPECT_EQ(right.FlickIndex(), 7);
    EXPECT_EQ(reports, (std::vector<Report>{{"left", 3}, {"right", 16}}))
        << "reports follow the spinners' order of creation within the frame";
}

TEST_F(GestureTest, ANonSpinnableSpinnerConsumesATouchAndDoesNothing) {
    TestSpinner& spinner = MakeSpinner({.isEnabled = false});
    const glm::vec2 start = CentreOf(spinner);
    Touch(1, TouchPhase::Began, start);
    EXPECT_TRUE(spinner.IsTouching()) << "the touch is captured";
    // The held touch is far past the slop, yet a spinner with isEnabled false must not turn, snap,
    // report or log a nudge.
    Touch(1, TouchPhase::Moved, start + glm::vec2(0.0f, 900.0f));
    Touch(1, TouchPhase::Ended, start + glm::vec2(0.0f, 900.0f));
    EXPECT_FALSE(spinner.IsTouching());
    EXPECT_FALSE(spinner.IsFlicked());
    EXPECT_EQ(spinner.DragAngle(), 0.0f);
    EXPECT_TRUE(SameTurn(spinner.Turn(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(spinner.CurrentRow(), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(NudgeCount(), 0);

    // Spinnable again, the next touch works as usual.
    spinner.isEnabled = true;
    FastSwipe(spinner, 200.0f);
    EXPECT_EQ(spinner.CurrentRow(), 1);
}

TEST_F(GestureTest, DisablingTheSpinnerLetsGoOfItsTouch) {
    TestSpinner& spinner = MakeSpinner();
    Touch(1, TouchPhase::Began, CentreOf(spinner));
    spinner.Object().SetActive(false);
    EXPECT_FALSE(spinner.IsTouching());
    spinner.Object().SetActive(true);
    // The finger is still down when the spinner comes back, but it was let go of on disabling, and
    // only a new press could capture it again.
    Touch(1, TouchPhase::Ended, CentreOf(spinner));
    EXPECT_TRUE(reports.empty()) << "the release of a dropped touch is not a report";
}

} // namespace
} // namespace tamboro::testing
