#pragma once

// Pointer events of the canvases: press, release, click, enter, exit and drag, made from
// the engine's touches (platform/engine.h). Mouse, touch and scripted input all arrive as
// touches, so they all go through here.
//
// Each engine has one dispatcher (PointerEventsOf). It runs in the input step of every
// frame, right after the touches are sampled and before any `Update`, for each touch in
// order:
//   - The touch is hit tested against the enabled screen canvases, the highest sorting
//     order first and, within a canvas, against the last object drawn first
//     (Canvas::HitTest). The object hit is the one under the finger.
//   - Enter and exit: the objects under the finger are the hit object and its parents up
//     to the canvas; those that join get Enter, those that leave get Exit (also when the
//     finger lifts).
//   - A touch that begins sends Down to the nearest object, from the hit one upward, with
//     a handler of Down. It becomes the press target. The nearest with a Click handler
//     becomes the click target, the nearest with drag handlers the drag target.
//   - When the finger has moved DragThreshold() pixels from where it landed, the drag
//     begins: BeginDrag goes to the drag target, then Drag on every later move. A drag
//     target other than the press target takes the gesture over: the press target gets Up
//     at once. Once a drag has begun the gesture is no click.
//   - When the finger lifts: Up to the press target, wherever the finger is now; Click to
//     the click target when the finger is still over it and no drag began; EndDrag to a
//     dragging target; then Exit. A cancelled touch gets no Click.
// An event goes to every enabled handler component of the target object that handles it,
// in component order. A handler that does not accept input now (a button that is not
// interactable, see PointerHandler::AcceptsPointer) is passed over when looking for a
// target, so the event goes on to the next object up.
//
// A touch that hits no canvas object is left alone: the 3D scene reads touches itself
// (a spinner reads them in its Update). A 3D control that must not react under a canvas
// control (a popup over a spinner) asks IsOverCanvas for the finger.

#include "platform/engine.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace tamboro::platform {

class Canvas;

enum class PointerEvent : std::uint8_t { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };

/// A set of pointer events.
class PointerEventSet {
public:
    constexpr PointerEventSet() = default;
    constexpr PointerEventSet(std::initializer_list<PointerEvent> events) {
        for (const PointerEvent event : events) {
            bits_ |= Bit(event);
        }
    }
    constexpr bool Has(PointerEvent event) const { return (bits_ & Bit(event)) != 0; }
    /// Down, Up, Click, Enter and Exit: what a push button handles.
    static constexpr PointerEventSet Press() {
        return {PointerEvent::Down, PointerEvent::Up, PointerEvent::Click, PointerEvent::Enter,
                PointerEvent::Exit};
    }
    /// BeginDrag, Drag and EndDrag.
    static constexpr PointerEventSet Dragging() {
        return {PointerEvent::BeginDrag, PointerEvent::Drag, PointerEvent::EndDrag};
    }
    constexpr PointerEventSet operator|(PointerEventSet other) const {
        PointerEventSet both;
        both.bits_ = bits_ | other.bits_;
        return both;
    }

private:
    static constexpr std::uint16_t Bit(PointerEvent event) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(event));
    }
    std::uint16_t bits_ = 0;
};

/// What a handler is told. Positions are screen pixels, y up, as touches.
struct PointerEventData {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    /// Where the finger landed.
    glm::vec2 pressPosition{0.0f};
    /// Movement since the finger's previous event.
    glm::vec2 delta{0.0f};
    /// The engine's real time of the event, seconds.
    double time = 0.0;
    /// The object now under the finger (null over no canvas object).
    Ref<SceneObject> hovered;
    /// The object that took the press.
    Ref<SceneObject> pressTarget;
    /// True once the gesture has become a drag.
    bool dragging = false;
};

/// Implemented by components that take pointer events. Each hook is called only for the
/// events in HandledPointerEvents; the defaults do nothing.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual PointerEventSet HandledPointerEvents() const = 0;
    /// False while the handler ignores input (it is then passed over; see the top).
    virtual bool AcceptsPointer() const { return true; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

/// Authored wiring: pointer events of its object passed to functions. It handles the
/// events whose function is set.
/// @code
///   auto& hooks = label.AddComponent<PointerEventHooks>();
///   hooks.onPointerDown = [&state](const PointerEventData&) { state.PressedLabel(); };
/// @endcode
class PointerEventHooks : public Component, public PointerHandler {
public:
    using Hook = std::function<void(const PointerEventData&)>;
    Hook onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;
    Hook onBeginDrag, onDrag, onEndDrag;

    PointerEventSet HandledPointerEvents() const override;
    void OnPointerDown(const PointerEventData& data) override { Call(onPointerDown, data); }
    void OnPointerUp(const PointerEventData& data) override { Call(onPointerUp, data); }
    void OnPointerClick(const PointerEventData& data) override { Call(onPointerClick, data); }
    void OnPointerEnter(const PointerEventData& data) override { Call(onPointerEnter, data); }
    void OnPointerExit(const PointerEventData& data) override { Call(onPointerExit, data); }
    void OnBeginDrag(const PointerEventData& data) override { Call(onBeginDrag, data); }
    void OnDrag(const PointerEventData& data) override { Call(onDrag, data); }
    void OnEndDrag(const PointerEventData& data) override { Call(onEndDrag, data); }

private:
    static void Call(const Hook& hook, const PointerEventData& data);
};

/// The object hit under a screen point and its canvas.
struct PointerHit {
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
};

/// The pointer event dispatcher of one engine (see the top of this file).
class PointerEvents {
public:
    explicit PointerEvents(Engine& engine);
    ~PointerEvents();
    PointerEvents(const PointerEvents&) = delete;
    PointerEvents& operator=(const PointerEvents&) = delete;

    /// Pixels a finger must move from where it landed before a drag begins: one
    /// hundredth of the screen's height (at least one pixel), as phones do.
    float DragThreshold() const;

    /// The topmost canvas object under a screen pixel (y up) that takes input, laying
    /// the canvases out first; nothing when the point hits no canvas object.
    std::optional<PointerHit> HitTest(glm::vec2 screenPixel);

    /// True while the gesture of `fingerId` began on a canvas object (also in the frame
    /// in which it lifts). 3D controls leave such a gesture alone.
    bool IsOverCanvas(int fingerId) const;

    /// The object that took the last press; cleared by a press on no canvas object.
    SceneObject* SelectedObject() const { return selected_.Get(); }

    /// Whether `object` is under some finger now (it or one of its children is hit).
    bool IsHovered(const SceneObject& object) const;
    /// Whether `object` took the press of a finger that is still down.
    bool IsPressed(const SceneObject& object) const;

    /// The enabled canvases in draw order: ascending sorting order; on equal orders the
    /// canvas enabled later draws later (on top).
    std::vector<Canvas*> Canvases() const;

    /// Called by canvases as they are enabled and disabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    /// Runs the dispatch for this frame's touches (the input step calls it).
    void Dispatch();

private:
    struct Finger;

    Finger* Find(int fingerId);
    SceneObject* HitObject(glm::vec2 position);
    void Began(const Touch& touch);
    void Moved(const Touch& touch);
    void MoveTo(Finger& finger, glm::vec2 position);
    void StartDrag(Finger& finger, glm::vec2 position);
    void Lifted(const Touch& touch, bool cancelled);
    void UpdateHover(Finger& finger, SceneObject* hit, glm::vec2 position);
    PointerEventData DataFor(const Finger& finger, glm::vec2 position) const;

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<std::unique_ptr<Finger>> fingers_;
    Ref<SceneObject> selected_;
    std::uint64_t frameSystem_ = 0;
};

/// The dispatcher of `engine`, made on first use.
PointerEvents& PointerEventsOf(Engine& engine);

/// The object, from `start` upward to its canvas, whose components handle `event` and
/// accept input; null when there is none.
SceneObject* FindPointerTarget(SceneObject* start, PointerEvent event);

/// Delivers `event` to every enabled handler of it on `target`, in component order.
void SendPointerEvent(SceneObject& target, PointerEvent event, const PointerEventData& data);

} // namespace tamboro::platform
