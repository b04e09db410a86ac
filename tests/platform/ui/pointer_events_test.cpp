/*
 * Drives fingers over a canvas and checks which objects hear which pointer events, and in what
 * order. The stage presses, moves and releases a finger at screen pixels; recorders on the objects
 * append the event and the object's name to one shared log, which the tests compare as a whole.
 * The fixture's box covers the centre pixel but not the outside one, and that difference decides
 * between a click and a release that does not click.
 */
#include "tests/platform/ui/canvas_test_support.h"

#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

using testing::CanvasStage;
using testing::EventRecorder;
using Log = std::vector<std::string>;

class PointerEventsTest : public ::testing::Test {
protected:
    CanvasStage stage;
    Log log;
    // Made through the stage, so the stage has to be declared before it.
    SceneObject& box = stage.Box("box", {0, 0}, {300, 300}); // x 390..690, y 810..1110
    const glm::vec2 centre{540, 960};
    const glm::vec2 outside{540, 1500};
};

TEST_F(PointerEventsTest, ATapEntersPressesReleasesClicksAndLeaves) {
    box.AddComponent<EventRecorder>(log, PointerEventSet::Press());
    stage.Tap(centre);
    EXPECT_EQ(log, (Log{"Enter:box", "Down:box", "Up:box", "Click:box", "Exit:box"}));
}

TEST_F(PointerEventsTest, ReleaseAwayFromThePressedObjectIsNoClick) {
    box.AddComponent<EventRecorder>(log, PointerEventSet::Press());
    stage.Press(centre);
    stage.MoveTo(outside);
    stage.Release(outside);
    EXPECT_EQ(log, (Log{"Enter:box", "Down:box", "Exit:box", "Up:box"}))
        << "the release still goes to the object that took the press";

    log.clear();
    // The recorder takes no drag events here, so this long way out and back does not turn into a
    // drag and the click survives.
    stage.Press(centre);
    stage.MoveTo(outside);
    stage.MoveTo(centre + glm::vec2(20, 0));
    stage.Release(centre + glm::vec2(20, 0));
    EXPECT_EQ(log, (Log{"Enter:box", "Down:box", "Exit:box", "Enter:box", "Up:box", "Click:box",
                        "Exit:box"}))
        << "coming back over it before the release clicks";
}

TEST_F(PointerEventsTest, ADragBeginsOnlyPastTheThresholdAndIsNoClick) {
    box.AddComponent<EventRecorder>(log);
    const float threshold = PointerEventsOf(stage.engine).DragThreshold();
    EXPECT_FLOAT_EQ(threshold, 19.2f);
    stage.Press(centre);
    stage.MoveTo(centre + glm::vec2(0, threshold - 1));
    EXPECT_EQ(log, (Log{"Enter:box", "Down:box"})) << "within the slop nothing drags";
    // One move past the threshold gives both BeginDrag and Drag. The finger stays on the box, up
    // to y 1040 of 1110, so it is the drag that costs the click.
    stage.MoveTo(centre + glm::vec2(0, 60));
    stage.MoveTo(centre + glm::vec2(0, 80));
    stage.Release(centre + glm::vec2(0, 80));
    EXPECT_EQ(log, (Log{"Enter:box", "Down:box", "BeginDrag:box", "Drag:box", "Drag:box", "Up:box",
                        "EndDrag:box", "Exit:box"}));
}

TEST_F(PointerEventsTest, EventsGoToTheNearestHandlerAboveTheObjectHit) {
    box.AddComponent<EventRecorder>(log, PointerEventSet{PointerEvent::Down});
    SceneObject& child = stage.Box(box, "child", {0, 0}, {100, 100});
    Button& button = child.AddComponent<Button>();
    button.SetInteractable(false);
    stage.Tap(centre);
    EXPECT_EQ(log, (Log{"Down:box"})) << "a button that is not interactable is passed over";

    log.clear();
    // The search now stops at the child, so the box above it hears nothing.
    child.AddComponent<EventRecorder>(log, PointerEventSet{PointerEvent::Down, PointerEvent::Up});
    stage.Tap(centre);
    EXPECT_EQ(log, (Log{"Down:child", "Up:child"}));
}

TEST_F(PointerEventsTest, EveryHandlerOnTheTargetObjectGetsTheEvent) {
    box.AddComponent<EventRecorder>(log, PointerEventSet{PointerEvent::Click});
    box.AddComponent<EventRecorder>(log, PointerEventSet{PointerEvent::Click});
    stage.Tap(centre);
    EXPECT_EQ(log, (Log{"Click:box", "Click:box"}));
}

TEST_F(PointerEventsTest, ATouchOffTheCanvasControlsIsLeftToTheScene) {
    stage.Press({50, 50});
    EXPECT_FALSE(PointerEventsOf(stage.engine).IsOverCanvas(0));
    EXPECT_EQ(stage.engine.GetInput().Touches().size(), 1u) << "the touch is not swallowed";
    stage.Release({50, 50});

    stage.Press(centre, 3);
    EXPECT_TRUE(PointerEventsOf(stage.engine).IsOverCanvas(3));
    stage.MoveTo(outside, 3);
    EXPECT_TRUE(PointerEventsOf(stage.engine).IsOverCanvas(3)) << "for the whole gesture";
    stage.Release(outside, 3);
    EXPECT_TRUE(PointerEventsOf(stage.engine).IsOverCanvas(3)) << "in the frame it lifts too";
    // The finger's mark outlives its release until the next frame, so scene code that reads the
    // lift can still tell that the canvas had it.
    stage.Tick();
    EXPECT_FALSE(PointerEventsOf(stage.engine).IsOverCanvas(3));
}

TEST_F(PointerEventsTest, AHandlerMayDestroyOrHideItsObject) {
    auto& hooks = box.AddComponent<PointerEventHooks>();
    hooks.onPointerDown = [&](const PointerEventData&) { box.SetActive(false); };
    stage.Tap(centre);
    box.SetActive(true);
    // Without this the press would hide the box again and the click that destroys it would not
    // come.
    hooks.onPointerDown = nullptr;
    hooks.onPointerClick = [&](const PointerEventData&) { stage.engine.Destroy(box); };
    stage.Tap(centre);
    // The tap before destroyed the box; this one lands where it was and must find nothing to call.
    stage.Tap(centre);
    EXPECT_TRUE(stage.canvas.Object().Children().empty());
}

TEST_F(PointerEventsTest, FingersAreTrackedApart) {
    SceneObject& other = stage.Box("other", {0, 600}, {300, 300});
    box.AddComponent<EventRecorder>(log, PointerEventSet{PointerEvent::Down, PointerEvent::Click});
    other.AddComponent<EventRecorder>(log,
                                      PointerEventSet{PointerEvent::Down, PointerEvent::Click});
    // The presses overlap and lift in the reverse order, so one shared pressed object would mix up
    // the two clicks.
    stage.Press(centre, 1);
    stage.Press(centre + glm::vec2(0, 600), 2);
    stage.Release(centre + glm::vec2(0, 600), 2);
    stage.Release(centre, 1);
    EXPECT_EQ(log, (Log{"Down:box", "Down:other", "Click:other", "Click:box"}));
}

} // namespace
} // namespace tamboro::platform
