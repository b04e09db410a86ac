/*
 * Swipes over a scroll view and a slider and checks where they come to rest. A test calls Build
 * first, which makes the viewport and its content and fills in the fixture's pointers; the paging
 * fixture does that in its own set-up. Swipes then move the content, ticks let a glide or a page
 * turn run on, and Offset reads how far the content has gone. The normalized position of a
 * vertical list runs against that offset, with 1 at the top. The slider test stands alone on its
 * own stage.
 */
#include "tests/platform/ui/canvas_test_support.h"

#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

using testing::CanvasStage;

// A viewport of 600 × 600 at the centre of the screen (x 240..840, y 660..1260) whose
// content is `contentSize` and starts at its top-left end.
class ScrollViewTest : public ::testing::Test {
protected:
    // The view scrolls along one axis, never both. The fixture's pointers are null until this has
    // run, so it has to come before Offset or a use of the view.
    void Build(glm::vec2 contentSize, bool alongX) {
        SceneObject& viewport = stage.canvas.Object().CreateChild("Viewport");
        viewport.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {600, 600});
        viewport.AddComponent<SpriteImage>();
        view = &viewport.AddComponent<ScrollView>();
        view->horizontal = alongX;
        view->vertical = !alongX;
        SceneObject& rows = viewport.CreateChild("Content");
        content = &rows.AddComponent<RectTransform>();
        content->Place({0, 1}, contentSize, {0, 0}, glm::vec2(0, 1));
        view->content = content->SelfRef<RectTransform>();
        view->onValueChanged = [this](glm::vec2 position) { reported.push_back(position); };
    }

    // How far the content has been scrolled: down for a vertical list, right for a row.
    float Offset() const {
        // Content scrolled down a list moves up, towards +y, and content scrolled along a row
        // moves left, towards −x; the sign is turned so that both count up from 0.
        const glm::vec2 at = content->AnchoredPosition();
        return view->vertical ? at.y : -at.x;
    }

    CanvasStage stage;
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    std::vector<glm::vec2> reported;
    const glm::vec2 centre{540, 960};
};

TEST_F(ScrollViewTest, NormalizedPositionRunsFromTheTopDown) {
    Build({600, 2400}, false);
    EXPECT_NE(view->Object().GetComponent<Mask>(), nullptr) << "the viewport clips its content";
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1.0f);
    // The range is 2400 − 600 = 1800, and the offset is (1 − position) × 1800: 0 gives 1800 and
    // 0.5 gives 900.
    view->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(Offset(), 1800.0f, 1e-3f) << "the bottom end";
    view->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(Offset(), 900.0f, 1e-3f);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0.5f);
    ASSERT_FALSE(reported.empty());
    EXPECT_FLOAT_EQ(reported.back().y, 0.5f);
    view->SetVerticalNormalizedPosition(7.0f);
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f) << "clamped to the top";
}

TEST_F(ScrollViewTest, ADragMovesTheContentWithTheFingerWithinTheEnds) {
    Build({600, 2400}, false);
    view->inertia = false;
    // The first step of 20 passes the drag threshold and starts the drag, so 11 steps are left to
    // move the content: 11 × 20 = 220.
    stage.Swipe(centre, centre + glm::vec2(0, 240), 12); // 20 a frame
    EXPECT_NEAR(Offset(), 220.0f, 1e-3f) << "the drag begins one step in, past the slop";
    stage.Swipe(centre, centre - glm::vec2(0, 240), 12);
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f) << "held at the top";
    // Each swipe moves the content by 10 of its 11 steps of 50, so four of them ask for 2000 and
    // the range of 1800 must stop them.
    stage.Swipe({540, 700}, {540, 1250}, 11);
    stage.Swipe({540, 700}, {540, 1250}, 11);
    stage.Swipe({540, 700}, {540, 1250}, 11);
    stage.Swipe({540, 700}, {540, 1250}, 11);
    EXPECT_NEAR(Offset(), 1800.0f, 1e-3f) << "held at the bottom";
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewportStaysAtTheTop) {
    Build({600, 400}, false);
    stage.Swipe(centre, centre + glm::vec2(0, 200), 10);
    stage.Tick(30);
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowsDownAndStops) {
    Build({600, 20000}, false);
    stage.Swipe(centre, centre + glm::vec2(0, 300), 5); // 3600 units a second
    const float released = Offset();
    EXPECT_GT(view->Velocity().y, 2000.0f);
    stage.Tick(30);
    const float later = Offset();
    EXPECT_GT(later, released + 500.0f) << "it glides on";
    const float speed = view->Velocity().y;
    EXPECT_LT(speed, 3600.0f * 0.5f) << "and slows down";
    // The speed has to reach exactly zero, not just grow small, or the content would keep
    // creeping.
    stage.Tick(600);
    EXPECT_FLOAT_EQ(view->Velocity().y, 0.0f);
    const float rest = Offset();
    stage.Tick(10);
    EXPECT_NEAR(Offset(), rest, 1e-3f);

    view->inertia = false;
    stage.Swipe(centre, centre + glm::vec2(0, 300), 5);
    const float stopped = Offset();
    stage.Tick(10);
    EXPECT_NEAR(Offset(), stopped, 1e-3f) << "without inertia it stops with the finger";
}

TEST_F(ScrollViewTest, AFingerThatLandsStopsTheGlide) {
    Build({600, 20000}, false);
    stage.Swipe(centre, centre + glm::vec2(0, 300), 5);
    stage.Tick(5);
    stage.Press(centre);
    const float held = Offset();
    stage.Tick(10);
    EXPECT_NEAR(Offset(), held, 1e-3f);
    stage.Release(centre);
}

TEST_F(ScrollViewTest, AReleaseFromAHeldFingerDoesNotGlide) {
    Build({600, 20000}, false);
    stage.Press(centre);
    for (int i = 1; i <= 5; ++i) {
        stage.MoveTo(centre + glm::vec2(0, 60.0f * static_cast<float>(i)));
    }
    // Without this rest the five steps of 60 would count as a flick, as they are as quick as the
    // swipes above.
    stage.Tick(20); // the finger rests before it lifts
    stage.Release(centre + glm::vec2(0, 300));
    EXPECT_FLOAT_EQ(view->Velocity().y, 0.0f);
}

// Three pages of 600 side by side.
class PagingTest : public ScrollViewTest {
protected:
    void SetUp() override {
        // The range is 1800 − 600 = 1200, so the pages rest at 0, 600 and 1200.
        Build({1800, 600}, true);
        view->paging = true;
    }
    void Settle() { stage.Tick(30); }
};

TEST_F(PagingTest, ASlowDragComesToRestOnTheNearestPage) {
    EXPECT_EQ(view->PageCount(), 3u);
    // The drag starts at the sixth step, 20 in, and so moves the content about 180, less than the
    // 300 that is half a page.
    stage.Swipe(centre, centre - glm::vec2(200, 0), 60); // slow, a third of a page
    EXPECT_GT(Offset(), 100.0f);
    Settle();
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f) << "back to the first page";
    EXPECT_EQ(view->CurrentPage(), 0u);

    stage.Swipe(centre, centre - glm::vec2(400, 0), 90); // slow, past half a page
    Settle();
    EXPECT_NEAR(Offset(), 600.0f, 1e-3f);
    EXPECT_EQ(view->CurrentPage(), 1u);
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 0.5f);
}

TEST_F(PagingTest, AQuickFlickTurnsOnePageEvenWhenShort) {
    // At 25 a frame the content moves just 75 before the release, far short of 300, so the speed
    // turns the page and not the distance.
    stage.Swipe(centre, centre - glm::vec2(100, 0), 4);
    Settle();
    EXPECT_EQ(view->CurrentPage(), 1u);
    stage.Swipe(centre, centre - glm::vec2(100, 0), 4);
    Settle();
    EXPECT_EQ(view->CurrentPage(), 2u);
    stage.Swipe(centre, centre - glm::vec2(100, 0), 4);
    Settle();
    EXPECT_EQ(view->CurrentPage(), 2u) << "no page past the last";
    EXPECT_NEAR(Offset(), 1200.0f, 1e-3f);
    stage.Swipe(centre, centre + glm::vec2(100, 0), 4);
    Settle();
    EXPECT_EQ(view->CurrentPage(), 1u);
    EXPECT_NEAR(Offset(), 600.0f, 1e-3f);
}

TEST_F(PagingTest, ScrollToPageAnimatesOrJumps) {
    view->ScrollToPage(2, false);
    EXPECT_NEAR(Offset(), 1200.0f, 1e-3f);
    view->ScrollToPage(0);
    stage.Tick(3);
    EXPECT_GT(Offset(), 0.0f);
    EXPECT_LT(Offset(), 1200.0f);
    Settle();
    EXPECT_NEAR(Offset(), 0.0f, 1e-3f);
    view->ScrollToPage(9, false);
    EXPECT_EQ(view->CurrentPage(), 2u);
}

TEST(SliderTest, ATapOrADragSetsTheValueInWholeSteps) {
    CanvasStage stage;
    SceneObject& object = stage.Box("Slider", {0, 0}, {600, 100}); // x 240..840
    Slider& slider = object.AddComponent<Slider>();
    SceneObject& handle = stage.Box(object, "Handle", {0, 0}, {80, 80});
    slider.handleRect = handle.GetComponent<RectTransform>()->SelfRef<RectTransform>();
    slider.SetRange(0, 4, true);
    std::vector<float> changes;
    slider.onValueChanged = [&changes](float value) { changes.push_back(value); };

    stage.Tap({240 + 290, 960}); // 1.93 of 4
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->AnchorMin().x, 0.5f);
    // The steps land on 2.4, 2.8, 3.2, 3.6, 4 and 4.4, rounded and clamped to 2, 3, 3, 4, 4 and 4;
    // the repeats report nothing.
    stage.Swipe({540, 960}, {900, 960}, 6); // past the end
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 3.0f, 4.0f}));

    slider.SetValue(4.4f);
    EXPECT_EQ(changes.size(), 3u) << "no change, no call";
    slider.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
    slider.SetInteractable(false);
    // This would give 60 / 600 × 4 = 0.4, and so 0, if the slider still took input.
    stage.Tap({300, 960});
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
}

} // namespace
} // namespace tamboro::platform
