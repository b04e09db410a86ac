/*
 * Turns touches into pointer events on canvas objects. Dispatch runs in the input phase and feeds
 * touches to Began, Moved and Lifted, which hit-test the registered screen canvases, update the
 * finger's hover chain and send events. Each finger remembers the press, click and drag targets
 * chosen when it landed, so a drag keeps its object even after the finger has moved off it.
 * Handlers run synchronously inside these steps, which makes the order of state changes and sends
 * matter.
 */
#include "platform/canvas.h"
#include "platform/pointer.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace tamboro::platform {
namespace {

bool IsCanvasRoot(const SceneObject& object) {
    return object.GetComponent<Canvas>() != nullptr;
}

// The hit object and its parents up to its canvas, the hit object first.
std::vector<Ref<SceneObject>> ChainFrom(SceneObject* hit) {
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* at = hit; at != nullptr; at = at->Parent()) {
        chain.push_back(at->Self());
        if (IsCanvasRoot(*at)) {
            break;
        }
    }
    return chain;
}

bool Contains(const std::vector<Ref<SceneObject>>& chain, const SceneObject* object) {
    return std::any_of(chain.begin(), chain.end(),
                       [object](const Ref<SceneObject>& entry) { return entry.Get() == object; });
}

} // namespace

// Only events with a hook set are reported, so an object without a click hook does not stop
// FindPointerTarget, and the click can go to a parent.
PointerEventSet PointerEventHooks::HandledPointerEvents() const {
    PointerEventSet set;
    const std::pair<const Hook*, PointerEvent> hooks[] = {
        {&onPointerDown, PointerEvent::Down},   {&onPointerUp, PointerEvent::Up},
        {&onPointerClick, PointerEvent::Click}, {&onPointerEnter, PointerEvent::Enter},
        {&onPointerExit, PointerEvent::Exit},   {&onBeginDrag, PointerEvent::BeginDrag},
        {&onDrag, PointerEvent::Drag},          {&onEndDrag, PointerEvent::EndDrag}};
    for (const auto& [hook, event] : hooks) {
        if (*hook) {
            set = set | PointerEventSet{event};
        }
    }
    return set;
}

void PointerEventHooks::Call(const Hook& hook, const PointerEventData& data) {
    if (hook) {
        const Hook copy = hook; // the hook may replace itself
        copy(data);
    }
}

// Walks up from the start object and returns the first one with an active component that handles
// the event and accepts the pointer. The canvas object is still examined before the walk stops, so
// it can be a target itself. A null start gives null.
SceneObject* FindPointerTarget(SceneObject* start, PointerEvent event) {
    for (SceneObject* at = start; at != nullptr; at = at->Parent()) {
        for (const auto& component : at->Components()) {
            const auto* handler = dynamic_cast<const PointerHandler*>(component.get());
            if (handler != nullptr && component->IsActiveAndEnabled() &&
                handler->HandledPointerEvents().Has(event) && handler->AcceptsPointer()) {
                return at;
            }
        }
        if (IsCanvasRoot(*at)) {
            break;
        }
    }
    return nullptr;
}

void SendPointerEvent(SceneObject& target, PointerEvent event, const PointerEventData& data) {
    // Collected first: a handler may add components while the event is delivered.
    std::vector<Component*> receivers;
    for (const auto& component : target.Components()) {
        // AcceptsPointer is consulted when a target is chosen, not here, so a component that stops
        // accepting during a press still receives its Up and Exit.
        if (const auto* handler = dynamic_cast<const PointerHandler*>(component.get());
            handler != nullptr && handler->HandledPointerEvents().Has(event)) {
            receivers.push_back(component.get());
        }
    }
    for (Component* component : receivers) {
        // Tested just before each delivery, because an earlier receiver may have disabled this
        // one.
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        auto& handler = dynamic_cast<PointerHandler&>(*component);
        switch (event) {
        case PointerEvent::Down:
            handler.OnPointerDown(data);
            break;
        case PointerEvent::Up:
            handler.OnPointerUp(data);
            break;
        case PointerEvent::Click:
            handler.OnPointerClick(data);
            break;
        case PointerEvent::Enter:
            handler.OnPointerEnter(data);
            break;
        case PointerEvent::Exit:
            handler.OnPointerExit(data);
            break;
        case PointerEvent::BeginDrag:
            handler.OnBeginDrag(data);
            break;
        case PointerEvent::Drag:
            handler.OnDrag(data);
            break;
        case PointerEvent::EndDrag:
            handler.OnEndDrag(data);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------

struct PointerEvents::Finger {
    int id = 0;
    glm::vec2 pressPosition{0.0f};
    // Position of the last processed move; DataFor subtracts it to get the delta.
    glm::vec2 lastPosition{0.0f};
    // Set once at landing and not updated by moves, so it tells where the touch began, not where
    // it is now.
    bool overCanvas = false;
    bool dragging = false;
    // Cleared when a drag starts and not set again for this touch.
    bool clickEligible = true;
    bool lifted = false; // kept until the next frame, so IsOverCanvas still answers
    // The three targets are looked up separately and may differ: with a button inside a draggable
    // list, press and click can be the button while drag is the list.
    Ref<SceneObject> press;
    Ref<SceneObject> click;
    Ref<SceneObject> drag;
    std::vector<Ref<SceneObject>> hovered; // the hit object first
};

PointerEvents::PointerEvents(Engine& engine) : engine_(engine) {}

PointerEvents::~PointerEvents() {
    // The frame system's callback captures this, so it must be removed before the object goes
    // away. Zero means none was added.
    if (frameSystem_ != 0) {
        engine_.RemoveFrameSystem(frameSystem_);
    }
}

// One percent of the screen height, but at least one pixel: a height of 1080 gives 10.8.
float PointerEvents::DragThreshold() const {
    return std::max(1.0f, static_cast<float>(engine_.Screen().height) / 100.0f);
}

void PointerEvents::Register(Canvas& canvas) {
    // Removing first keeps a canvas from being listed twice. Registering again moves it to the
    // end, which puts it in front of canvases with the same sorting order.
    Unregister(canvas);
    canvases_.push_back(canvas.SelfRef<Canvas>());
    if (frameSystem_ == 0) {
        frameSystem_ = engine_.AddFrameSystem(FramePhase::Input, [this](Engine&) { Dispatch(); });
    }
}

void PointerEvents::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& entry) {
        // Entries whose canvas no longer exists are swept out on the same pass.
        return entry.Get() == nullptr || entry.Get() == &canvas;
    });
}

std::vector<Canvas*> PointerEvents::Canvases() const {
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& entry : canvases_) {
        if (Canvas* canvas = entry.Get(); canvas != nullptr && canvas->IsActiveAndEnabled()) {
            canvases.push_back(canvas);
        }
    }
    // Ordered back to front. The sort has to be stable so that equal sorting orders keep
    // registration order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    return canvases;
}

std::optional<PointerHit> PointerEvents::HitTest(glm::vec2 screenPixel) {
    const std::vector<Canvas*> canvases = Canvases();
    // Walks from the front canvas backwards, so the first hit is the topmost one and canvases
    // behind it are not asked.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        if (canvas.Target() != CanvasTarget::Screen) {
            continue;
        }
        if (SceneObject* hit = canvas.HitTest(canvas.ScreenToCanvas(screenPixel))) {
            return PointerHit{hit, &canvas};
        }
    }
    return std::nullopt;
}

// Counts lifted fingers as well, unlike IsHovered and IsPressed, so code that runs after the lift
// in the same frame still gets the answer.
bool PointerEvents::IsOverCanvas(int fingerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [fingerId](const auto& finger) {
        return finger->id == fingerId && finger->overCanvas;
    });
}

bool PointerEvents::IsHovered(const SceneObject& object) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&object](const auto& finger) {
        return !finger->lifted && Contains(finger->hovered, &object);
    });
}

bool PointerEvents::IsPressed(const SceneObject& object) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&object](const auto& finger) {
        return !finger->lifted && finger->press.Get() == &object;
    });
}

void PointerEvents::Dispatch() {
    // Fingers lifted during the previous dispatch go now, before new touches are handled.
    std::erase_if(fingers_, [](const auto& finger) { return finger->lifted; });
    for (const Touch& touch : engine_.GetInput().Touches()) {
        switch (touch.phase) {
        case TouchPhase::Began:
            Began(touch);
            break;
        case TouchPhase::Moved:
        // A stationary touch takes the same path; MoveTo returns early when the position is
        // unchanged.
        case TouchPhase::Stationary:
            Moved(touch);
            break;
        case TouchPhase::Ended:
            Lifted(touch, false);
            break;
        case TouchPhase::Canceled:
            Lifted(touch, true);
            break;
        }
    }
}

// Lifted fingers are skipped, so an id that lands again before the next dispatch gets a fresh
// entry beside the old one.
PointerEvents::Finger* PointerEvents::Find(int fingerId) {
    for (const auto& finger : fingers_) {
        if (finger->id == fingerId && !finger->lifted) {
            return finger.get();
        }
    }
    return nullptr;
}

PointerEventData PointerEvents::DataFor(const Finger& finger, glm::vec2 position) const {
    PointerEventData data;
    data.fingerId = finger.id;
    data.position = position;
    data.pressPosition = finger.pressPosition;
    data.delta = position - finger.lastPosition;
    data.time = engine_.RealTime();
    data.hovered = finger.hovered.empty() ? Ref<SceneObject>() : finger.hovered.front();
    data.pressTarget = finger.press;
    data.dragging = finger.dragging;
    return data;
}

// Sends Exit and Enter only for the difference between the old and new chains. Moving from B to
// its sibling C under A exits B and enters C, while A hears nothing. Exits run from the inside out
// and enters from the outside in; a null hit exits the whole old chain.
void PointerEvents::UpdateHover(Finger& finger, SceneObject* hit, glm::vec2 position) {
    std::vector<Ref<SceneObject>> next = ChainFrom(hit);
    // The new chain is stored before any event goes out, so a handler that calls IsHovered sees
    // the new state.
    const std::vector<Ref<SceneObject>> before = std::exchange(finger.hovered, next);
    const PointerEventData data = DataFor(finger, position);
    for (const Ref<SceneObject>& left : before) {
        if (SceneObject* object = left.Get(); object != nullptr && !Contains(next, object)) {
            SendPointerEvent(*object, PointerEvent::Exit, data);
        }
    }
    for (auto it = next.rbegin(); it != next.rend(); ++it) {
        if (SceneObject* object = it->Get(); object != nullptr && !Contains(before, object)) {
            SendPointerEvent(*object, PointerEvent::Enter, data);
        }
    }
}

SceneObject* PointerEvents::HitObject(glm::vec2 position) {
    const std::optional<PointerHit> hit = HitTest(position);
    return hit ? hit->object : nullptr;
}

void PointerEvents::Began(const Touch& touch) {
    if (Find(touch.fingerId) != nullptr) {
        // A finger that lands again without having lifted lost its end; end it first.
        Lifted(touch, true);
    }
    auto owned = std::make_unique<Finger>();
    Finger& finger = *owned;
    // The Finger lives on the heap, so the reference stays valid while the vector grows.
    fingers_.push_back(std::move(owned));
    finger.id = touch.fingerId;
    finger.pressPosition = touch.position;
    finger.lastPosition = touch.position;
    SceneObject* hit = HitObject(touch.position);
    finger.overCanvas = hit != nullptr;
    // Enter is sent before the targets are looked up, so Down follows it and the lookup sees
    // changes made by Enter handlers.
    UpdateHover(finger, hit, touch.position);

    SceneObject* press = FindPointerTarget(hit, PointerEvent::Down);
    finger.press = press != nullptr ? press->Self() : Ref<SceneObject>();
    // A press that finds no Down target clears the selection.
    selected_ = finger.press;
    if (SceneObject* click = FindPointerTarget(hit, PointerEvent::Click)) {
        finger.click = click->Self();
    }
    if (SceneObject* drag = FindPointerTarget(hit, PointerEvent::BeginDrag)) {
        finger.drag = drag->Self();
    }
    if (press != nullptr) {
        SendPointerEvent(*press, PointerEvent::Down, DataFor(finger, touch.position));
    }
}

void PointerEvents::Moved(const Touch& touch) {
    Finger* finger = Find(touch.fingerId);
    if (finger == nullptr) {
        return;
    }
    MoveTo(*finger, touch.position);
}

void PointerEvents::MoveTo(Finger& finger, glm::vec2 position) {
    if (position == finger.lastPosition) {
        return;
    }
    UpdateHover(finger, HitObject(position), position);
    // Distance is taken from the press position, so small steps add up: with a threshold of 10.8,
    // two moves of 6 pixels in one direction start the drag on the second. That same move then
    // sends both BeginDrag and Drag.
    if (!finger.dragging && finger.drag &&
        glm::distance(position, finger.pressPosition) >= DragThreshold()) {
        StartDrag(finger, position);
    }
    if (finger.dragging) {
        if (SceneObject* drag = finger.drag.Get()) {
            SendPointerEvent(*drag, PointerEvent::Drag, DataFor(finger, position));
        }
    }
    // Updated last, since the events above compute their delta from the old value.
    finger.lastPosition = position;
}

void PointerEvents::StartDrag(Finger& finger, glm::vec2 position) {
    // Set before the events below so that their data already reports dragging.
    finger.dragging = true;
    finger.clickEligible = false;
    SceneObject* drag = finger.drag.Get();
    if (SceneObject* press = finger.press.Get(); press != nullptr && press != drag) {
        // Another object takes the gesture over: the press ends here.
        SendPointerEvent(*press, PointerEvent::Up, DataFor(finger, position));
        // Cleared after the Up is sent, so the event still carries its press target and Lifted
        // does not send a second Up. When press and drag are the same object, the press lasts
        // until the lift.
        finger.press = {};
    }
    if (drag != nullptr) {
        SendPointerEvent(*drag, PointerEvent::BeginDrag, DataFor(finger, position));
    }
}

// Ends a touch in the order Up, Click, EndDrag, then Exit. A cancelled touch still gets Up and
// EndDrag, so handlers can close what they opened, but no Click.
void PointerEvents::Lifted(const Touch& touch, bool cancelled) {
    Finger* found = Find(touch.fingerId);
    if (found == nullptr) {
        return;
    }
    Finger& finger = *found;
    // The final position counts as a move, so it can still start a drag and thereby rule out the
    // click.
    MoveTo(finger, touch.position);
    SceneObject* hit = HitObject(touch.position);
    // MoveTo does nothing when the position is unchanged, yet the object under a still finger may
    // have changed, so hover is refreshed here before the click test.
    UpdateHover(finger, hit, touch.position);
    const PointerEventData data = DataFor(finger, touch.position);
    if (SceneObject* press = finger.press.Get()) {
        SendPointerEvent(*press, PointerEvent::Up, data);
    }
    SceneObject* click = finger.click.Get();
    // The lift must resolve to the same click target as the landing. Releasing over a different
    // child of that object still clicks; releasing outside it does not.
    if (!cancelled && finger.clickEligible && click != nullptr &&
        FindPointerTarget(hit, PointerEvent::Click) == click) {
        SendPointerEvent(*click, PointerEvent::Click, data);
    }
    if (SceneObject* drag = finger.drag.Get(); drag != nullptr && finger.dragging) {
        SendPointerEvent(*drag, PointerEvent::EndDrag, data);
    }
    // Cleared before the closing Exit events, so their data shows no press and no drag.
    finger.press = {};
    finger.dragging = false;
    UpdateHover(finger, nullptr, touch.position);
    finger.lifted = true;
}

PointerEvents& PointerEventsOf(Engine& engine) {
    return engine.Service<PointerEvents>();
}

} // namespace tamboro::platform
