/*
 * Builds the engine and canvas that the UI tests share and turns finger gestures into queued
 * touches. Each basic gesture queues one touch and runs one frame, so its effects are visible when
 * the call returns.
 */
#include "tests/platform/ui/canvas_test_support.h"

#include "platform/prefs.h"

namespace tamboro::platform::testing {
namespace {

Engine::Options WithScreen(ScreenSize screen) {
    Engine::Options options;
    options.screen = screen;
    return options;
}

} // namespace

// The screen size goes in through the options because the engine needs it at construction; the
// engine must also come before the canvas, which lives inside it.
CanvasStage::CanvasStage(ScreenSize screen)
    : engine(WithScreen(screen)), canvas(engine.CreateObject("Canvas").AddComponent<Canvas>()) {}

SceneObject& CanvasStage::Box(SceneObject& parent, const std::string& name, glm::vec2 centre,
                              glm::vec2 size) {
    SceneObject& object = parent.CreateChild(name);
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, size, centre);
    object.AddComponent<SpriteImage>();
    return object;
}

void CanvasStage::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine.Tick(kFrame);
    }
}

void CanvasStage::Press(glm::vec2 point, int finger) {
    engine.GetInput().QueueTouch(finger, TouchPhase::Began, point);
    Tick();
}

void CanvasStage::MoveTo(glm::vec2 point, int finger) {
    engine.GetInput().QueueTouch(finger, TouchPhase::Moved, point);
    Tick();
}

void CanvasStage::Release(glm::vec2 point, int finger) {
    engine.GetInput().QueueTouch(finger, TouchPhase::Ended, point);
    Tick();
}

void CanvasStage::Tap(glm::vec2 point, int finger) {
    Press(point, finger);
    Release(point, finger);
}

void CanvasStage::Swipe(glm::vec2 from, glm::vec2 to, int steps, int finger) {
    Press(from, finger);
    for (int i = 1; i <= steps; ++i) {
        // The last move, at i == steps, lands on the end point, so the release adds no further
        // travel. A swipe takes steps + 2 frames.
        MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), finger);
    }
    Release(to, finger);
}

} // namespace tamboro::platform::testing
