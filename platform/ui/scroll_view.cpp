/*
 * Moves a content rectangle inside a viewport in answer to drags, flicks, page snaps and
 * normalized positions. Positions are handled as an offset in viewport units, from zero at the
 * content's top-left to Range() at its bottom-right. MoveContentTo is the one place that shifts
 * the content, so clamping, locked axes and change notification apply to every kind of movement. A
 * drag records pointer samples; its end either leaves a velocity or starts a snap, and Update then
 * advances whichever is active. StopMovement cancels both, so it must come before new motion is
 * set up.
 */
#include "platform/scroll_view.h"

#include "platform/canvas.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/mat3x3.hpp>

namespace tamboro::platform {
namespace {

// Release speed is measured over this much of the drag's end.
constexpr double kVelocityWindow = 0.08;
// Samples older than this are of no use to the measurement.
constexpr double kSampleHistory = 0.25;
// A glide slower than this (layout units per second) stops.
constexpr float kRestSpeed = 1.0f;

// Maps all four corners, because under rotation any of them can become an extreme; the result is
// the axis-aligned box around the turned rectangle.
LayoutRect BoundsIn(const RectTransform& rect, const glm::mat3& canvasToFrame) {
    const LayoutRect local = rect.LocalRect();
    const glm::mat3 toFrame = canvasToFrame * rect.LocalToCanvas();
    const glm::vec2 corners[] = {
        local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    LayoutRect bounds{glm::vec2(toFrame * glm::vec3(corners[0], 1.0f)),
                      glm::vec2(toFrame * glm::vec3(corners[0], 1.0f))};
    for (const glm::vec2 corner : corners) {
        const glm::vec2 p(toFrame * glm::vec3(corner, 1.0f));
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

// Fast at first, slow at the end: t = 0.5 already gives 1 - 0.125 = 0.875. Clamping makes a late
// frame with t above 1 land exactly on 1.
float EaseOutCubic(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

} // namespace

// The viewport and the content in the viewport's local units.
struct ScrollView::Geometry {
    LayoutRect view;
    LayoutRect content;

    // Content smaller than the view gives zero, not a negative range. A 300 x 1000 content in a
    // 300 x 400 view gives (0, 600).
    glm::vec2 Range() const { return glm::max(content.Size() - view.Size(), glm::vec2(0.0f)); }
};

void ScrollView::Awake() {
    if (RectTransform* view = Viewport(); view != nullptr && !view->Object().GetComponent<Mask>()) {
        view->Object().AddComponent<Mask>();
    }
}

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* view = viewport.Get()) {
        return view;
    }
    return Object().GetComponent<RectTransform>();
}

// Yields nothing when the viewport, the content or the canvas is absent, or when the viewport is
// scaled to nothing. Callers measure afresh instead of keeping a Geometry, since moving the
// content makes an old one stale.
std::optional<ScrollView::Geometry> ScrollView::Measure() const {
    RectTransform* view = Viewport();
    const RectTransform* moved = content.Get();
    if (view == nullptr || moved == nullptr) {
        return std::nullopt;
    }
    Canvas* canvas = view->RootCanvas();
    if (canvas == nullptr) {
        return std::nullopt;
    }
    // Layout has to run before the rectangles and matrices are read.
    canvas->Layout();
    const glm::mat3& viewToCanvas = view->LocalToCanvas();
    // A matrix with no determinant cannot be inverted below. Writing the test negated rejects NaN
    // as well.
    if (!(std::abs(glm::determinant(viewToCanvas)) > 1e-12f)) {
        return std::nullopt;
    }
    return Geometry{view->LocalRect(), BoundsIn(*moved, glm::inverse(viewToCanvas))};
}

// Layout y grows upward while the offset grows downward, hence the top edges and the swapped order
// for y. With the view at y 0 to 400 and the content at -600 to 400 the offset is 0; raising the
// content by 600 makes it 600.
glm::vec2 ScrollView::ScrollOffset(const Geometry& geometry) const {
    return {geometry.view.min.x - geometry.content.min.x,
            geometry.content.max.y - geometry.view.max.y};
}

std::optional<glm::vec2> ScrollView::ToViewport(glm::vec2 screenPixel) const {
    const RectTransform* view = Viewport();
    return view != nullptr ? view->ScreenToLocal(screenPixel) : std::nullopt;
}

// Vertically 1 is the top and 0 the bottom: an offset of 150 in a range of 600 gives 0.75. An axis
// with nothing to scroll reports its left or top end.
glm::vec2 ScrollView::NormalizedPosition() const {
    const std::optional<Geometry> geometry = Measure();
    if (!geometry) {
        return {0.0f, 1.0f};
    }
    const glm::vec2 range = geometry->Range();
    const glm::vec2 offset = ScrollOffset(*geometry);
    return {range.x > 0.0f ? std::clamp(offset.x / range.x, 0.0f, 1.0f) : 0.0f,
            range.y > 0.0f ? std::clamp(1.0f - offset.y / range.y, 0.0f, 1.0f) : 1.0f};
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    const std::optional<Geometry> geometry = Measure();
    if (!geometry) {
        return;
    }
    StopMovement();
    const glm::vec2 range = geometry->Range();
    const glm::vec2 p = glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f));
    // Inverse of NormalizedPosition: y = 0.75 with a range of 600 becomes an offset of 150.
    MoveContentTo({p.x * range.x, (1.0f - p.y) * range.y});
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    SetNormalizedPosition({NormalizedPosition().x, position});
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedPosition({position, NormalizedPosition().y});
}

void ScrollView::MoveContentTo(glm::vec2 offset) {
    const std::optional<Geometry> geometry = Measure();
    RectTransform* moved = content.Get();
    if (!geometry || moved == nullptr) {
        return;
    }
    const glm::vec2 range = geometry->Range();
    const glm::vec2 current = ScrollOffset(*geometry);
    glm::vec2 target = glm::clamp(offset, glm::vec2(0.0f), range);
    // A locked axis ignores the request but is still brought back into range, which matters after
    // the content or the view has changed size.
    if (!horizontal) {
        target.x = std::clamp(current.x, 0.0f, range.x);
    }
    if (!vertical) {
        target.y = std::clamp(current.y, 0.0f, range.y);
    }
    const glm::vec2 delta = target - current;
    // Returning here keeps onValueChanged silent when the content is already at the end it is
    // pushed against.
    if (delta == glm::vec2(0.0f)) {
        return;
    }
    // More offset to the right means the content moved left; more offset down, up.
    moved->SetAnchoredPosition(moved->AnchoredPosition() + glm::vec2(-delta.x, delta.y));
    if (onValueChanged) {
        // Calling a copy keeps the running function alive if the handler assigns a new
        // onValueChanged.
        const auto handler = onValueChanged;
        handler(NormalizedPosition());
    }
}

void ScrollView::StopMovement() {
    velocity_ = glm::vec2(0.0f);
    snapping_ = false;
}

namespace {

// Vertical wins when both axes are enabled, and also when neither is.
bool PagesAcross(bool horizontal, bool vertical) {
    return horizontal && !vertical;
}

} // namespace

std::size_t ScrollView::PageCount() const {
    const std::optional<Geometry> geometry = Measure();
    if (!geometry) {
        return 1;
    }
    const bool across = PagesAcross(horizontal, vertical);
    const float page =
        pageSize > 0.0f ? pageSize : (across ? geometry->view.Width() : geometry->view.Height());
    const float range = across ? geometry->Range().x : geometry->Range().y;
    if (!(page > 0.0f) || !(range > 0.0f)) {
        return 1;
    }
    // The last page may be partial: range 600 with pages of 400 gives ceil(1.499) + 1 = 3, at
    // offsets 0, 400 and 600. The small subtraction stops rounding noise from adding a page, so a
    // range of 800.1 still gives 3.
    return static_cast<std::size_t>(std::ceil(range / page - 1e-3f)) + 1;
}

std::size_t ScrollView::CurrentPage() const {
    const std::optional<Geometry> geometry = Measure();
    if (!geometry) {
        return 0;
    }
    const bool across = PagesAcross(horizontal, vertical);
    const float page =
        pageSize > 0.0f ? pageSize : (across ? geometry->view.Width() : geometry->view.Height());
    const glm::vec2 offset = ScrollOffset(*geometry);
    const float along = across ? offset.x : offset.y;
    if (!(page > 0.0f)) {
        return 0;
    }
    // The lower bound is applied before the conversion, because a negative float has no valid
    // unsigned value.
    const auto nearest = static_cast<std::size_t>(std::max(0.0f, std::round(along / page)));
    // PageCount returns at least 1, so the subtraction cannot wrap.
    return std::min(nearest, PageCount() - 1);
}

void ScrollView::ScrollToPage(std::size_t page, bool animated) {
    const std::optional<Geometry> geometry = Measure();
    if (!geometry) {
        return;
    }
    const bool across = PagesAcross(horizontal, vertical);
    const float size =
        pageSize > 0.0f ? pageSize : (across ? geometry->view.Width() : geometry->view.Height());
    const std::size_t clamped = std::min(page, PageCount() - 1);
    glm::vec2 target = ScrollOffset(*geometry);
    // The last page stops at the end of the range: page 2 of size 400 in a range of 600 goes to
    // 600, not 800.
    const float along = std::min(static_cast<float>(clamped) * size,
                                 across ? geometry->Range().x : geometry->Range().y);
    (across ? target.x : target.y) = along;
    // Must precede StartSnap, since it clears the snapping flag that StartSnap sets.
    StopMovement();
    if (animated && pageSnapDuration > 0.0f) {
        StartSnap(target);
    } else {
        MoveContentTo(target);
    }
}

// Only records the two ends of the snap; Update does the moving.
void ScrollView::StartSnap(glm::vec2 target) {
    const std::optional<Geometry> geometry = Measure();
    if (!geometry) {
        return;
    }
    snapping_ = true;
    snapFrom_ = ScrollOffset(*geometry);
    snapTo_ = target;
    snapElapsed_ = 0.0f;
}

void ScrollView::BeginDrag(glm::vec2 screenPixel) {
    const std::optional<glm::vec2> pointer = ToViewport(screenPixel);
    const std::optional<Geometry> geometry = Measure();
    // On failure dragging_ is left as it was, so with no drag running, the Drag and EndDrag calls
    // that follow are ignored.
    if (!IsActiveAndEnabled() || !pointer || !geometry) {
        return;
    }
    StopMovement();
    dragging_ = true;
    dragStartPointer_ = *pointer;
    dragStartOffset_ = ScrollOffset(*geometry);
    dragStartPage_ = paging ? CurrentPage() : 0;
    samples_.clear();
    samples_.push_back({GetEngine().RealTime(), *pointer});
}

void ScrollView::Drag(glm::vec2 screenPixel) {
    const std::optional<glm::vec2> pointer = ToViewport(screenPixel);
    if (!dragging_ || !pointer) {
        return;
    }
    const glm::vec2 moved = *pointer - dragStartPointer_;
    // Working from the start of the drag, not from the last event, keeps the content under the
    // finger after it was held at an end. A pointer 10 units to the right lowers the x offset by
    // 10; 10 units up raises the y offset by 10.
    MoveContentTo(dragStartOffset_ + glm::vec2(-moved.x, moved.y));
    const double now = GetEngine().RealTime();
    samples_.push_back({now, *pointer});
    // Two samples are kept whatever their age, because ReleaseVelocity needs a pair.
    while (samples_.size() > 2 && samples_.front().time < now - kSampleHistory) {
        samples_.pop_front();
    }
}

glm::vec2 ScrollView::ReleaseVelocity() const {
    if (samples_.size() < 2) {
        return glm::vec2(0.0f);
    }
    const Sample& last = samples_.back();
    std::size_t first = samples_.size() - 1;
    // Walks back to the oldest sample within the window. With samples at 0.90, 0.95 and 1.00 s it
    // stops at 0.95, giving a span of 0.05 s.
    while (first > 0 && samples_[first - 1].time >= last.time - kVelocityWindow) {
        --first;
    }
    if (first == samples_.size() - 1) {
        --first; // only the release lies in the window: measure from the sample before it
    }
    const double span = last.time - samples_[first].time;
    // Samples taken at practically the same time would give an enormous speed, so they count as no
    // movement.
    if (!(span > 1e-4)) {
        return glm::vec2(0.0f);
    }
    return (last.position - samples_[first].position) / static_cast<float>(span);
}

void ScrollView::EndDrag(glm::vec2 screenPixel) {
    if (!dragging_) {
        return;
    }
    // Adds the release point as the last sample, and must run while dragging_ is still true or
    // Drag would ignore it. After a finger has rested, this late sample is what brings the
    // measured speed down.
    Drag(screenPixel);
    dragging_ = false;
    const glm::vec2 pointerVelocity = ReleaseVelocity();
    const glm::vec2 offsetVelocity(horizontal ? -pointerVelocity.x : 0.0f,
                                   vertical ? pointerVelocity.y : 0.0f);
    samples_.clear();
    if (paging) {
        const bool across = PagesAcross(horizontal, vertical);
        const float speed = across ? offsetVelocity.x : offsetVelocity.y;
        std::size_t page = CurrentPage();
        // A flick counts from the page where the drag began, so it turns one page however far the
        // content was pulled. Starting on page 2, a fast drag that already reached page 3 settles
        // on 3, not 4.
        if (speed > pageFlickSpeed) {
            page = dragStartPage_ + 1;
        } else if (speed < -pageFlickSpeed) {
            page = dragStartPage_ > 0 ? dragStartPage_ - 1 : 0;
        }
        ScrollToPage(page, true);
        return;
    }
    velocity_ = inertia ? offsetVelocity : glm::vec2(0.0f);
}

DragRelay::Target ScrollView::RelayTarget() {
    // The hooks hold a reference and resolve it on each call, so a relay may keep them longer than
    // the view; they then do nothing.
    const Ref<ScrollView> self = SelfRef<ScrollView>();
    return {.beginDrag =
                [self](glm::vec2 p) {
                    if (ScrollView* view = self.Get()) {
                        view->BeginDrag(p);
                    }
                },
            .drag =
                [self](glm::vec2 p) {
                    if (ScrollView* view = self.Get()) {
                        view->Drag(p);
                    }
                },
            .endDrag =
                [self](glm::vec2 p) {
                    if (ScrollView* view = self.Get()) {
                        view->EndDrag(p);
                    }
                }};
}

PointerEventSet ScrollView::HandledPointerEvents() const {
    return PointerEventSet{PointerEvent::Down} | PointerEventSet::Dragging();
}

void ScrollView::OnPointerDown(const PointerEventData&) {
    StopMovement();
}

void ScrollView::Update() {
    const auto dt = static_cast<float>(GetEngine().UnscaledDeltaTime());
    if (dragging_ || !(dt > 0.0f)) {
        return;
    }
    if (snapping_) {
        snapElapsed_ += dt;
        const float t = pageSnapDuration > 0.0f ? snapElapsed_ / pageSnapDuration : 1.0f;
        MoveContentTo(glm::mix(snapFrom_, snapTo_, EaseOutCubic(t)));
        // Cleared only after the move with t at 1 or more, which has put the content on the
        // target.
        snapping_ = t < 1.0f;
        return;
    }
    if (velocity_ == glm::vec2(0.0f)) {
        return;
    }
    const std::optional<Geometry> geometry = Measure();
    if (!geometry) {
        StopMovement();
        return;
    }
    const glm::vec2 range = geometry->Range();
    // Left unclamped so the loop below can see an axis run into its end: offset 590 at speed 1200
    // for 0.016 s gives 609.2, past a range of 600.
    const glm::vec2 next = ScrollOffset(*geometry) + velocity_ * dt;
    MoveContentTo(next);
    // The rate is the share of speed left after one second, whatever the frame rate: at 0.1, a
    // speed of 1000 falls to 100.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    for (int axis = 0; axis < 2; ++axis) {
        // Gliding into an end stops that axis.
        if (next[axis] <= 0.0f || next[axis] >= range[axis] ||
            std::abs(velocity_[axis]) < kRestSpeed) {
            velocity_[axis] = 0.0f;
        }
    }
}

} // namespace tamboro::platform
