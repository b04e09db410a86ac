/*
 * Checks where a Canvas places rectangles, in layout units with y up, and how little it recomputes
 * after a change. Each test builds a small tree on a CanvasStage, calls Layout() to bring the
 * rectangles up to date and then reads CanvasBounds, so the call must come after the setters and
 * before the reads. Placement is table-driven and runs at two screen sizes; nesting, local
 * transforms, recompute counts and stacked rows have tests of their own.
 */
#include "tests/platform/ui/canvas_test_support.h"
#include "tests/support/printers.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <ostream>

namespace tamboro::platform {
namespace {

using testing::CanvasStage;

::testing::AssertionResult RectNear(const LayoutRect& actual, const LayoutRect& expected,
                                    float tolerance = 1e-3f) {
    const glm::vec2 lo = glm::abs(actual.min - expected.min);
    const glm::vec2 hi = glm::abs(actual.max - expected.max);
    // The worst of the four edge differences decides, and a difference equal to the tolerance
    // still passes.
    if (std::max({lo.x, lo.y, hi.x, hi.y}) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rect (" << actual.min.x << ", " << actual.min.y << ")-(" << actual.max.x << ", "
           << actual.max.y << "), expected (" << expected.min.x << ", " << expected.min.y << ")-("
           << expected.max.x << ", " << expected.max.y << ")";
}

// One authored rectangle and where it lands on the reference canvas (1080 × 1920).
struct PlacementCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 anchoredPosition;
    glm::vec2 sizeDelta;
    LayoutRect expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class LayoutPlacement : public ::testing::TestWithParam<std::tuple<PlacementCase, ScreenSize>> {};

TEST_P(LayoutPlacement, ResolvesAgainstTheCanvasAtEveryPortraitSize) {
    const auto& [c, screen] = GetParam();
    CanvasStage stage(screen);
    RectTransform& rect = stage.canvas.Object().CreateChild("rect").AddComponent<RectTransform>();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);

    const CanvasLayout& layout = stage.canvas.Layout();
    // Both sizes are 9:16, so the layout units are the reference's; only the scale differs.
    EXPECT_NEAR(layout.scaleFactor, static_cast<float>(screen.width) / 1080.0f, 1e-6f);
    EXPECT_TRUE(RectNear(layout.canvasRect, {{0, 0}, {1080, 1920}}));
    EXPECT_TRUE(RectNear(rect.CanvasBounds(), c.expected));
}

// The anchors mark a span of the canvas, sizeDelta is added to that span, and the pivot lands at
// anchoredPosition from the anchors. For BottomBarStretchedAcross the span is 1080 wide, so the
// width is 1080 - 96 = 984 around x 540, giving 48 to 1032; the height is 0 + 192 from y 48,
// giving 48 to 240. For InsetFill the height is 1920 - 216 = 1704 around 960 - 60 = 900, giving 48
// to 1752.
const PlacementCase kPlacements[] = {
    {"TopLeftBox", {0, 1}, {0, 1}, {0, 1}, {48, -48}, {144, 144}, {{48, 1728}, {192, 1872}}},
    {"CentredBox",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {{440, 910}, {640, 1010}}},
    {"BottomBarStretchedAcross",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 48},
     {-96, 192},
     {{48, 48}, {1032, 240}}},
    {"InsetFill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {-96, -216}, {{48, 48}, {1032, 1752}}},
    {"RightHalfPivotAtRight",
     {0.5f, 0},
     {1, 1},
     {1, 0.5f},
     {-24, 0},
     {-24, 0},
     {{540, 0}, {1056, 1920}}},
};

// The screen size keeps the names unique, as each placement runs once per size, for example
// TopLeftBox_405x720.
std::string PlacementName(const ::testing::TestParamInfo<LayoutPlacement::ParamType>& param) {
    const auto& [c, screen] = param.param;
    return std::string(c.name) + "_" + std::to_string(screen.width) + "x" +
           std::to_string(screen.height);
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, LayoutPlacement,
                         ::testing::Combine(::testing::ValuesIn(kPlacements),
                                            ::testing::Values(ScreenSize{1080, 1920},
                                                              ScreenSize{405, 720})),
                         PlacementName);

TEST(CanvasLayoutTest, ATallerScreenGrowsTheCanvasAndKeepsTopItemsAtTheTop) {
    CanvasStage stage({1080, 2400});
    RectTransform& title = stage.canvas.Object().CreateChild("title").AddComponent<RectTransform>();
    // With no pivot given, the anchor serves as the pivot too: the top edge is 2400 - 48 = 2352
    // and the box spans 540 ± 450 across.
    title.Place({0.5f, 1.0f}, {900, 120}, {0, -48});
    const CanvasLayout& layout = stage.canvas.Layout();
    EXPECT_FLOAT_EQ(layout.scaleFactor, 1.0f);
    EXPECT_TRUE(RectNear(layout.canvasRect, {{0, 0}, {1080, 2400}}));
    EXPECT_TRUE(RectNear(title.CanvasBounds(), {{90, 2232}, {990, 2352}}));

    stage.canvas.SetMatchWidthOrHeight(1.0f); // follow the height instead
    EXPECT_FLOAT_EQ(stage.canvas.Layout().scaleFactor, 2400.0f / 1920.0f);
}

TEST(CanvasLayoutTest, ChildrenResolveInsideTheirParentsRectangle) {
    CanvasStage stage;
    SceneObject& panel = stage.canvas.Object().CreateChild("panel");
    panel.AddComponent<RectTransform>().Stretch({48, 240}, {48, 240}); // 984 × 1440
    RectTransform& corner = panel.CreateChild("corner").AddComponent<RectTransform>();
    // The panel ends at (1032, 1680), so the corner's top right is 24 units inside it, at (1008,
    // 1656).
    corner.Place({1, 1}, {144, 144}, {-24, -24});
    // Has no RectTransform, so its child must resolve against the panel's rectangle: 48 + 10 = 58
    // on the left, 240 + 10 = 250 at the bottom.
    SceneObject& plain = panel.CreateChild("no rectangle");
    RectTransform& inside = plain.CreateChild("inside").AddComponent<RectTransform>();
    inside.Stretch({10, 10}, {10, 10});

    stage.canvas.Layout();
    EXPECT_TRUE(RectNear(corner.CanvasBounds(), {{864, 1512}, {1008, 1656}}));
    EXPECT_TRUE(RectNear(inside.CanvasBounds(), {{58, 250}, {1022, 1670}}))
        << "no rectangle fills its parent";
}

TEST(CanvasLayoutTest, LocalTransformMovesScalesAndTurnsAboutThePivot) {
    CanvasStage stage;
    SceneObject& knob = stage.canvas.Object().CreateChild("knob");
    RectTransform& rect = knob.AddComponent<RectTransform>();
    // The pivot rests at the canvas centre, (540, 960), and stays there while the scale and
    // rotation below are applied.
    rect.Place({0.5f, 0.5f}, {100, 50}, {0, 0}, glm::vec2(0.0f, 0.0f)); // pivot bottom-left

    knob.SetLocalPosition({-40.0f, 10.0f, 7.0f}); // z plays no part
    stage.canvas.Layout();
    EXPECT_TRUE(RectNear(rect.CanvasBounds(), {{500, 970}, {600, 1020}}));

    // Each transform is undone before the next, so every expected rectangle shows one effect
    // alone.
    knob.SetLocalPosition({0, 0, 0});
    knob.SetLocalScale({2.0f, 0.5f, 1.0f});
    stage.canvas.Layout();
    EXPECT_TRUE(RectNear(rect.CanvasBounds(), {{540, 960}, {740, 985}}))
        << "scaled about the pivot";

    knob.SetLocalScale({1, 1, 1});
    // A counter-clockwise quarter turn swings the 100 × 50 box to the left of its pivot: 50 wide
    // and 100 high. The tolerance is wider to allow for rounding in the rotation.
    knob.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    stage.canvas.Layout();
    EXPECT_TRUE(RectNear(rect.CanvasBounds(), {{490, 960}, {540, 1060}}, 1e-2f))
        << "turned a quarter";
}

TEST(CanvasLayoutTest, AnUnchangedCanvasRecomputesNothingAndAChangeOnlyItsSubtree) {
    CanvasStage stage;
    SceneObject& left = stage.Box("left", {-300, 0}, {200, 200});
    stage.Box(left, "left child", {0, 0}, {50, 50});
    SceneObject& right = stage.Box("right", {300, 0}, {200, 200});
    stage.Box(right, "right child", {0, 0}, {50, 50});

    // Five nodes: the canvas, two boxes and their two children. Each call uses up the pending
    // changes, so the order of these checks matters.
    EXPECT_EQ(stage.canvas.Layout().recomputed, 5u) << "the first pass computes every node";
    EXPECT_EQ(stage.canvas.Layout().recomputed, 0u);

    right.GetComponent<RectTransform>()->SetAnchoredPosition({310, 0});
    EXPECT_EQ(stage.canvas.Layout().recomputed, 2u) << "right and its child";
    left.SetLocalScale({1.1f, 1.1f, 1.0f});
    EXPECT_EQ(stage.canvas.Layout().recomputed, 2u);

    stage.Box("late", {0, 500}, {10, 10});
    EXPECT_EQ(stage.canvas.Layout().recomputed, 1u) << "only the added node";
    EXPECT_EQ(stage.canvas.Layout({540, 960}).recomputed, 0u)
        << "the same layout units at half the pixels";
    // The canvas rectangle itself grows here, so all six nodes, including the late one, are
    // computed again.
    EXPECT_EQ(stage.canvas.Layout({1080, 2400}).recomputed, 6u) << "a taller canvas";
}

TEST(CanvasLayoutTest, StackLayoutPlacesRowsTopDownAndFitsItsContent) {
    CanvasStage stage;
    SceneObject& content = stage.canvas.Object().CreateChild("content");
    RectTransform& contentRect = content.AddComponent<RectTransform>();
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1.0f});
    contentRect.SetSizeDelta({0, 0});
    StackLayout& stack = content.AddComponent<StackLayout>();
    stack.spacing = 24.0f;
    // The order is left, right, top, bottom: the first row starts at 1920 - 12 = 1908, and 36 is
    // added below the last.
    stack.padding = {48, 48, 12, 36};
    stack.fitContent = true;
    std::vector<RectTransform*> rows;
    for (const float height : {144.0f, 200.0f, 100.0f}) {
        RectTransform& row = content.CreateChild("row").AddComponent<RectTransform>();
        // The width is left at 0 because the stack sets it: 1080 - 48 - 48 = 984.
        row.SetSizeDelta({0, height});
        rows.push_back(&row);
    }
    // An inactive row must add neither height nor spacing; one more gap would make the content 24
    // units too tall.
    content.CreateChild("hidden").AddComponent<RectTransform>().Object().SetActive(false);

    stage.canvas.Layout();
    EXPECT_TRUE(RectNear(rows[0]->CanvasBounds(), {{48, 1764}, {1032, 1908}}));
    EXPECT_TRUE(RectNear(rows[1]->CanvasBounds(), {{48, 1540}, {1032, 1740}}));
    EXPECT_TRUE(RectNear(rows[2]->CanvasBounds(), {{48, 1416}, {1032, 1516}}));
    EXPECT_FLOAT_EQ(contentRect.Size().y, 12 + 144 + 24 + 200 + 24 + 100 + 36);

    // The third row moves up to one gap below the first: 1764 - 24 = 1740.
    rows[1]->Object().SetActive(false);
    stage.canvas.Layout();
    EXPECT_TRUE(RectNear(rows[2]->CanvasBounds(), {{48, 1640}, {1032, 1740}}))
        << "rows close the gap";
}

} // namespace
} // namespace tamboro::platform
