// Building the drum, labelling its faces and the row arithmetic.
#include "spinner_test_support.h"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <numbers>
#include <set>

namespace tamboro::testing {
namespace {

using platform::LogLevel;
using platform::TouchPhase;

using BuildTest = SpinnerFixture;

constexpr glm::vec3 kAxisX{1.0f, 0.0f, 0.0f};

// Checks the drum's geometry for both values of the odd flag, which must reach the faces without
// altering where they sit.
TEST_F(BuildTest, FacesFormARegularPolygonAroundTheAxis) {
    for (const bool odd : {false, true}) {
        TestSpinner& spinner = MakeSpinner(
            {.name = odd ? "odd" : "even", .panelCount = 10, .isOdd = odd, .panelHeight = 1.5f});
        constexpr int P = 10;
        // The distance from the centre of a regular polygon to a side is half the side over
        // tan(180°/P). For ten faces of height 1.5 that is 0.75 / tan 18°, about 2.31.
        const float radius = 0.75f / std::tan(glm::radians(18.0f));
        ASSERT_EQ(spinner.Panels().size(), std::size_t{P});
        ASSERT_EQ(spinner.FlickLocations().size(), std::size_t{P});
        EXPECT_EQ(spinner.cylinder->Children().size(), std::size_t{P});

        for (int j = 0; j < P; ++j) {
            SCOPED_TRACE(fmt::format("face {} of the {} spinner", j, odd ? "odd" : "even"));
            // Face j is stored as entry P − j (face 0 as entry 0).
            const RecordingFace* face = spinner.Face((P - j) % P);
            ASSERT_NE(face, nullptr);
            const platform::SceneObject& object = face->Object();
            EXPECT_EQ(object.Name(), fmt::format("Panel{}", j));
            EXPECT_EQ(object.Parent(), spinner.cylinder.Get());
            EXPECT_EQ(face->isOdd, odd);

            // Face 0 sits at the front, at z = -radius, and each further face is turned 36° more
            // about x. Face 1 therefore lies at y about 1.36 and z about -1.87.
            const float theta = glm::radians(36.0f * static_cast<float>(j));
            const glm::vec3 position = object.LocalPosition();
            EXPECT_NEAR(position.x, 0.0f, 1e-5f);
            EXPECT_NEAR(position.y, radius * std::sin(theta), 1e-5f);
            EXPECT_NEAR(position.z, -radius * std::cos(theta), 1e-5f);
            const glm::quat turn = glm::angleAxis(theta, kAxisX);
            EXPECT_TRUE(SameTurn(object.LocalRotation(), turn));
            // The turn at index j equals the turn of face j, but that face is stored at entry P -
            // j. Entry k thus lies at minus k steps, and turn k cancels its angle.
            EXPECT_TRUE(SameTurn(spinner.FlickLocations()[static_cast<std::size_t>(j)], turn));
        }
        spinner.Object().SetActive(false);
    }
}

// Seven panels do not divide the circle evenly into whole degrees or opposite pairs, so an index
// error cannot hide behind symmetry.
TEST_F(BuildTest, EachFlickLocationBringsItsPanelToTheFront) {
    TestSpinner& spinner = MakeSpinner({.panelCount = 7, .panelHeight = 0.8f});
    const float radius = 0.4f / std::tan(glm::radians(180.0f / 7.0f));
    for (int k = 0; k < 7; ++k) {
        const glm::quat turn = spinner.FlickLocations()[static_cast<std::size_t>(k)];
        const platform::SceneObject& face = spinner.Face(k)->Object();
        // Entry k lies at -k · 360/7 degrees, and turn k adds the same angle back. The product
        // must land on the front point for each entry.
        const glm::vec3 front = turn * face.LocalPosition();
        EXPECT_NEAR(front.y, 0.0f, 1e-5f) << "entry " << k;
        EXPECT_NEAR(front.z, -radius, 1e-5f) << "entry " << k;
        // Entry k (k ≥ 1) sits k steps below the front.
        const float below = glm::radians(360.0f / 7.0f * static_cast<float>(k));
        // Entry 1 sits at about -0.65. From entry 4 on the sine is negative, so y turns positive:
        // those entries have gone round the back and come up above the front.
        EXPECT_NEAR(face.LocalPosition().y, -radius * std::sin(below), 1e-5f) << "entry " << k;
    }
}

// Deactivating and reactivating rebuilds the faces. Index, row and turn must survive this, or the
// user's choice would jump.
TEST_F(BuildTest, RebuildingKeepsRowIndexAndTurnAndAimsTheSnapAtTheFrontPanel) {
    TestSpinner& spinner = MakeSpinner();
    FastSwipe(spinner, 200.0f);
    FastSwipe(spinner, 200.0f);
    Settle();
    const glm::quat turn = spinner.Turn();

    spinner.Object().SetActive(false);
    EXPECT_TRUE(spinner.Panels().empty());
    spinner.Object().SetActive(true);
    // The panel list is empty as soon as the object is deactivated, whereas the children are
    // counted after a frame has passed.
    Tick();
    EXPECT_EQ(spinner.cylinder->Children().size(), 10U) << "old faces are destroyed";
    EXPECT_EQ(spinner.FlickIndex(), 2);
    EXPECT_EQ(spinner.CurrentRow(), 2);
    EXPECT_TRUE(SameTurn(spinner.Turn(), turn));
    EXPECT_TRUE(SameTurn(spinner.FlickDestination(), spinner.FlickLocations()[2]));
    // Values start at 1, so row 2 shows 3, and the new faces have to be labelled from the kept
    // row.
    EXPECT_EQ(spinner.ShownAt(2), 3);

    // A tap snaps to the stored destination. Ending on turn 2 and reporting 3 shows that the
    // rebuilt drum, its destination and its row still agree.
    Tap(spinner);
    Settle();
    EXPECT_TRUE(SameTurn(spinner.Turn(), spinner.FlickLocations()[2]));
    EXPECT_EQ(reports.back(), (Report{"spinner", 3}));
}

// Seven flicks leave both index and row at 7. Four panels have entries 0 to 3, so the old index
// would point past the end; it must become 3, while row 7 still shows value 8.
TEST_F(BuildTest, ARebuildWithFewerPanelsKeepsAValidFrontPanel) {
    TestSpinner& spinner = MakeSpinner();
    for (int flick = 0; flick < 7; ++flick) {
        FastSwipe(spinner, 200.0f);
    }
    spinner.Object().SetActive(false);
    spinner.panelCount = 4;
    spinner.Object().SetActive(true);
    EXPECT_EQ(spinner.FlickIndex(), 3);
    EXPECT_EQ(spinner.ShownAt(3), 8);
}

// ---------------------------------------------------------------------------------------
// Labels

TEST_F(BuildTest, AtTheLastRowTheFacesBelowShowTheFirstRows) {
    TestSpinner& spinner = MakeSpinner(); // 10 panels, values 1..16
    // Value 16 is row 15, placed at entry 0. Entries 1 to 4 continue with rows 0 to 3, and entries
    // 9 down to 6 go back through rows 14 to 11.
    spinner.SetStartValue(16);
    EXPECT_EQ(spinner.ShownAt(0), 16);
    EXPECT_EQ(spinner.ShownAt(1), 1) << "the face below the front shows row 0";
    EXPECT_EQ(spinner.ShownAt(2), 2);
    EXPECT_EQ(spinner.ShownAt(3), 3);
    EXPECT_EQ(spinner.ShownAt(4), 4);
    EXPECT_EQ(spinner.ShownAt(9), 15);
    EXPECT_EQ(spinner.ShownAt(8), 14);
    EXPECT_EQ(spinner.ShownAt(7), 13);
    EXPECT_EQ(spinner.ShownAt(6), 12);
    EXPECT_EQ(spinner.ShownAt(5), kNotShown) << "the face behind the axis keeps its label";
}

// Here the front entry is 9, so the labels have to wrap in panels as well as rows. Entry 0 is one
// below the front and shows row 0; entry 5 is four above and shows row 11, value 12.
TEST_F(BuildTest, LabelsFollowAWrappedPanelIndex) {
    TestSpinner& spinner = MakeSpinner();
    FastSwipe(spinner, -200.0f); // index 9, row 15
    EXPECT_EQ(spinner.ShownAt(9), 16);
    EXPECT_EQ(spinner.ShownAt(0), 1);
    EXPECT_EQ(spinner.ShownAt(3), 4);
    EXPECT_EQ(spinner.ShownAt(8), 15);
    EXPECT_EQ(spinner.ShownAt(5), 12);
}

// Each side gets trunc(n / 2) - 1 labels: none for 3 panels, one for 4 and 5, two for 7, four for
// 10. The remaining faces keep the unlabelled mark.
TEST_F(BuildTest, FrontAndTruncHalfMinusOneFacesEachSideAreLabelled) {
    struct Case {
        int panels;
        std::set<int> labelled;
    };
    const Case cases[] = {
        {3, {0}},
        {4, {0, 1, 3}},
        {5, {0, 1, 4}},
        {7, {0, 1, 2, 5, 6}},
        {10, {0, 1, 2, 3, 4, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        TestSpinner& spinner =
            MakeSpinner({.name = fmt::format("p{}", c.panels), .panelCount = c.panels});
        for (int entry = 0; entry < c.panels; ++entry) {
            EXPECT_EQ(spinner.ShownAt(entry) != kNotShown, c.labelled.contains(entry))
                << c.panels << " panels, entry " << entry;
        }
        spinner.Object().SetActive(false);
    }
}

// Rows repeat modulo three in both directions. Entry 3 is three below and shows row 0 again, while
// entry 6 is four above: -4 wraps to row 2, value 7.
TEST_F(BuildTest, FewRowsOnManyPanelsRepeatAroundTheDrum) {
    TestSpinner& spinner = MakeSpinner({.minRow = 5, .maxRow = 7}); // three rows
    EXPECT_EQ(spinner.ShownAt(0), 5);
    EXPECT_EQ(spinner.ShownAt(1), 6);
    EXPECT_EQ(spinner.ShownAt(2), 7);
    EXPECT_EQ(spinner.ShownAt(3), 5);
    EXPECT_EQ(spinner.ShownAt(9), 7);
    EXPECT_EQ(spinner.ShownAt(6), 7);
}

// ---------------------------------------------------------------------------------------
// Row arithmetic

TEST(FlickRotationIndexTest, IncreaseAndDecreaseWrapOverTheCount) {
    struct Case {
        int value;
        int count;
        int increased;
        int decreased;
    };
    // Wrapping is a single correction, not a modulo. From 12 of 10 an increase gives 0 but a
    // decrease gives 11, and from -3 an increase gives -2, so callers must pass an index already
    // in range.
    const Case cases[] = {
        {0, 10, 1, 9}, {5, 10, 6, 4}, {9, 10, 0, 8}, {12, 10, 0, 11}, {-3, 10, -2, 9}, {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlickRotation::increaseIndex(c.value, c.count), c.increased)
            << c.value << " of " << c.count;
        EXPECT_EQ(FlickRotation::decreaseIndex(c.value, c.count), c.decreased)
            << c.value << " of " << c.count;
    }
}

// The angle is in radians. A quarter turn takes (0, 2) to (-2, 0), which fixes the direction; the
// 60° case checks sine and cosine separately.
TEST(FlickRotationIndexTest, RotatePointTurnsCounterClockwise) {
    const glm::vec2 quarter =
        FlickRotation::RotatePoint({0.0f, 2.0f}, std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(quarter.x, -2.0f, 1e-6f);
    EXPECT_NEAR(quarter.y, 0.0f, 1e-6f);
    const glm::vec2 sixth = FlickRotation::RotatePoint({1.0f, 0.0f}, std::numbers::pi_v<float> / 3);
    EXPECT_NEAR(sixth.x, 0.5f, 1e-6f);
    EXPECT_NEAR(sixth.y, std::sqrt(3.0f) / 2.0f, 1e-6f);
}

// ---------------------------------------------------------------------------------------
// Authoring faults

TEST_F(BuildTest, FaultyAuthoredSettingsAreLoggedAndLeaveTheDrumUnbuilt) {
    // Each case breaks one setting and names the part of the message that must identify it.
    struct Case {
        std::string name;
        std::function<void(TestSpinner&)> spoil;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no-cylinder", [](TestSpinner& s) { s.cylinder = {}; }, "no cylinder is set"},
        {"two-panels", [](TestSpinner& s) { s.panelCount = 2; },
         "panelCount is [2]; expected at least 3"},
        {"inverted-rows", [](TestSpinner& s) { s.maxRow = s.minRow - 1; },
         "rows [1..0] have max below min"},
        {"no-template", [](TestSpinner& s) { s.faceTemplate = {}; }, "the face template is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log stops a message from an earlier case or build from satisfying this one.
        log.Clear();
        // The spinner is first made with good settings, then deactivated, spoiled and activated
        // again, so the fault meets the build on activation and can be tied to this one change.
        TestSpinner& spinner = MakeSpinner({.name = c.name});
        spinner.Object().SetActive(false);
        c.spoil(spinner);
        spinner.Object().SetActive(true);
        EXPECT_TRUE(log.Contains(
            LogLevel::Error,
            fmt::format("FlickRotation [{}]: {}; the drum is not built", c.name, c.expected)));
        EXPECT_TRUE(spinner.Panels().empty());
        // Touches and owner calls on an unbuilt drum are harmless.
        FastSwipe(spinner, 200.0f);
        SlowDrag(spinner, 900.0f);
        spinner.SetStartValue(3);
        spinner.ResetSpinnerHandler();
        Settle();
        spinner.Object().SetActive(false);
    }
}

// Unlike the faults above, a zero height is reported without stopping the build, so all ten panels
// must exist.
TEST_F(BuildTest, AFlatFaceTemplateIsLoggedAndStillBuilt) {
    TestSpinner& spinner = MakeSpinner({.panelHeight = 0.0f});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "face template [face.recording] has vertical "
                                              "scale [0]; expected a positive panel height"));
    EXPECT_EQ(spinner.Panels().size(), 10U);
}

} // namespace
} // namespace tamboro::testing
