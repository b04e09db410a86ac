#pragma once

#include "platform/ui.h"

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace tamboro::platform::testing {

/// A headless engine with one screen canvas, and a finger to drive it. Points are screen
/// pixels (y up); at the default 1080 × 1920 they equal layout units.
class CanvasStage {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit CanvasStage(ScreenSize screen = {1080, 1920});

    Engine engine;
    Canvas& canvas;

    /// A child with a layout rectangle of `size` whose centre sits `centre` away from the
    /// parent's centre, and a raycast-target image.
    SceneObject& Box(SceneObject& parent, const std::string& name, glm::vec2 centre,
                     glm::vec2 size);
    SceneObject& Box(const std::string& name, glm::vec2 centre, glm::vec2 size) {
        return Box(canvas.Object(), name, centre, size);
    }

    void Tick(int frames = 1);
    void Press(glm::vec2 point, int finger = 0);
    void MoveTo(glm::vec2 point, int finger = 0);
    void Release(glm::vec2 point, int finger = 0);
    void Tap(glm::vec2 point, int finger = 0);
    /// Press at `from`, move to `to` in `steps` frames, release there.
    void Swipe(glm::vec2 from, glm::vec2 to, int steps, int finger = 0);
};

/// Records every pointer event its object receives, as "Down:name" and so on.
class EventRecorder : public Component, public PointerHandler {
public:
    explicit EventRecorder(std::vector<std::string>& log,
                           PointerEventSet events = PointerEventSet::Press() |
                                                    PointerEventSet::Dragging())
        : log_(log), events_(events) {}

    PointerEventSet HandledPointerEvents() const override { return events_; }
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(const PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("Exit"); }
    void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* what) { log_.push_back(std::string(what) + ":" + Object().Name()); }

    std::vector<std::string>& log_;
    PointerEventSet events_;
};

} // namespace tamboro::platform::testing
