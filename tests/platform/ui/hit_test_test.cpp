/*
 * Checks which object a screen point hits when boxes, groups, masks and canvases overlap. The
 * queries go straight to the engine's pointer events without a tick, so every change must show in
 * the very next query. Two overlapping boxes are the base of most tests: the later one normally
 * wins, and the earlier one or nothing is found once it is out of the way.
 */
#include "tests/platform/ui/canvas_test_support.h"

#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

using testing::CanvasStage;

class HitTestTest : public ::testing::Test {
protected:
    // A miss becomes null, so tests can compare plain pointers.
    SceneObject* HitAt(glm::vec2 point) {
        const std::optional<PointerHit> hit = PointerEventsOf(stage.engine).HitTest(point);
        return hit ? hit->object : nullptr;
    }

    CanvasStage stage;
    // Two overlapping boxes at the centre; the later sibling draws over the earlier.
    SceneObject& under = stage.Box("under", {0, 0}, {400, 400});
    // Covers x 440 to 840 while the earlier box covers 340 to 740. The centre, 540, lies in both;
    // 390 lies only in the earlier one.
    SceneObject& over = stage.Box("over", {100, 0}, {400, 400});
    const glm::vec2 centre{540, 960};
    const glm::vec2 underOnly{390, 960};
};

TEST_F(HitTestTest, TheLastDrawnObjectUnderThePointIsHit) {
    EXPECT_EQ(HitAt(centre), &over);
    EXPECT_EQ(HitAt(underOnly), &under);
    EXPECT_EQ(HitAt({10, 10}), nullptr);

    // Covers x 340 to 440, so the point at 400 below touches the child and its parent but not the
    // later box.
    SceneObject& child = stage.Box(under, "child of under", {-150, 0}, {100, 100});
    EXPECT_EQ(HitAt(centre), &over) << "a child draws with its parent, below later siblings";
    EXPECT_EQ(HitAt({400, 960}), &child);
}

TEST_F(HitTestTest, ObjectsThatTakeNoInputArePassedThrough) {
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    auto* image = over.GetComponent<SpriteImage>();
    const Case cases[] = {
        {"raycast target off", [&] { image->SetRaycastTarget(false); },
         [&] { image->SetRaycastTarget(true); }},
        {"graphic disabled", [&] { image->SetEnabled(false); }, [&] { image->SetEnabled(true); }},
        {"object inactive", [&] { over.SetActive(false); }, [&] { over.SetActive(true); }},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_EQ(HitAt(centre), &under) << c.what;
        c.undo();
        // Checks that the undo worked, so the next case starts with the upper box taking input
        // again.
        EXPECT_EQ(HitAt(centre), &over) << c.what << " undone";
    }
}

TEST_F(HitTestTest, AnObjectWithoutAGraphicIsNoTarget) {
    SceneObject& bare = stage.canvas.Object().CreateChild("bare");
    // Fills the canvas and comes last among the siblings, so it would take the hit if a rectangle
    // alone were enough.
    bare.AddComponent<RectTransform>().Stretch();
    EXPECT_EQ(HitAt(centre), &over);
}

TEST_F(HitTestTest, OpacityGroupsCanLetInputThroughTheirWholeSubtree) {
    SceneObject& popup = stage.Box("popup", {0, 0}, {1000, 1000});
    stage.Box(popup, "popup button", {0, 0}, {100, 100});
    OpacityGroup& group = popup.AddComponent<OpacityGroup>();
    EXPECT_EQ(HitAt(centre)->Name(), "popup button");
    group.SetAlpha(0.0f);
    EXPECT_EQ(HitAt(centre)->Name(), "popup button") << "a transparent group still takes input";
    // Both the popup and the button inside it must let the point through; if either still took it,
    // the upper box would not be reached.
    group.SetBlocksInput(false);
    EXPECT_EQ(HitAt(centre), &over);
    group.SetEnabled(false);
    EXPECT_EQ(HitAt(centre)->Name(), "popup button") << "a disabled group does nothing";
}

TEST_F(HitTestTest, AMaskHidesItsChildrenOutsideItsRectangle) {
    SceneObject& viewport = stage.Box("viewport", {0, 500}, {200, 200}); // y 1360..1560
    // The mask must clip even though its own image takes no input.
    viewport.GetComponent<SpriteImage>()->SetRaycastTarget(false);
    viewport.AddComponent<Mask>();
    SceneObject& row = stage.Box(viewport, "row", {0, 150}, {200, 200}); // y 1510..1710
    EXPECT_EQ(HitAt({540, 1530}), &row);
    // 1600 is inside the row but above the mask's top edge at 1560.
    EXPECT_EQ(HitAt({540, 1600}), nullptr) << "clipped by the mask";
}

TEST_F(HitTestTest, HigherSortingOrderCanvasesAreHitFirst) {
    Canvas& top = stage.engine.CreateObject("Top").AddComponent<Canvas>();
    SceneObject& cover = top.Object().CreateChild("cover");
    cover.AddComponent<RectTransform>().Stretch();
    cover.AddComponent<SpriteImage>();
    EXPECT_EQ(HitAt(centre), &cover) << "equal orders: the canvas enabled later is on top";
    // The sorting order outranks the order of enabling, so -1 puts the newer canvas below the
    // first one.
    top.SetSortingOrder(-1);
    EXPECT_EQ(HitAt(centre), &over);
    top.SetSortingOrder(1);
    EXPECT_EQ(HitAt(underOnly), &cover);
    // An inactive canvas drops out completely, whatever its sorting order.
    top.Object().SetActive(false);
    EXPECT_EQ(HitAt(underOnly), &under);
}

TEST_F(HitTestTest, HitsFollowTheScaleOfTheScreen) {
    CanvasStage small({405, 720});
    SceneObject& box = small.Box("box", {0, 0}, {400, 400}); // 150 × 150 pixels at the centre
    // The box is 75 pixels from centre to edge, since 400 × 405 / 1080 = 150: 70 pixels away hits
    // and 80 misses.
    EXPECT_EQ(PointerEventsOf(small.engine).HitTest({202.5f + 70, 360})->object, &box);
    EXPECT_FALSE(PointerEventsOf(small.engine).HitTest({202.5f + 80, 360}).has_value());
}

TEST_F(HitTestTest, CanvasesOnACameraTextureTakeNoScreenInput) {
    Camera& camera = stage.engine.CreateObject("preview").AddComponent<Camera>();
    Canvas& offscreen = stage.engine.CreateObject("Offscreen").AddComponent<Canvas>();
    // On the screen, order 5 would put this canvas on top, so the hit below shows that its target
    // camera takes it out of the search.
    offscreen.SetSortingOrder(5);
    offscreen.SetTargetCamera(&camera);
    SceneObject& cover = offscreen.Object().CreateChild("cover");
    cover.AddComponent<RectTransform>().Stretch();
    cover.AddComponent<SpriteImage>();
    EXPECT_EQ(HitAt(centre), &over);
}

} // namespace
} // namespace tamboro::platform
