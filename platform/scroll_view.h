#pragma once

// The scroll view of the canvases: content larger than its viewport, moved by dragging,
// gliding on after a flick, optionally snapping to whole pages.

#include "platform/engine.h"
#include "platform/pointer.h"
#include "platform/widgets.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace tamboro::platform {

class RectTransform;

/// Moves `content` inside `viewport` (its own rectangle when none is set) along the axes
/// that are on. The content is kept within the viewport's edges (content smaller than
/// the viewport rests at the top, or at the left); the viewport clips what the content
/// draws (a Mask is added to it when it has none). The content should be a child of the
/// viewport without scale or rotation of its own.
///
/// A drag moves the content with the finger; on release it glides on at the release
/// speed (measured over the last 80 ms of the drag) and slows down by
/// `decelerationRate` per second, unless `inertia` is off. With `paging` it instead
/// comes to rest on a whole page (`pageSize`, by default the viewport's size): the page
/// nearest to where it was let go, or the next page in the direction of a flick. Motion
/// runs on real time.
///
/// Scroll positions are fractions of the scrollable distance: vertical 1 is the top end
/// and 0 the bottom end, horizontal 0 is the left end and 1 the right end.
///
/// The drag functions take screen pixels (y up), so a drag relay (platform/widgets.h) can
/// hand a drag that began on a button to the scroll view (RelayTarget).
/// @code
///   ScrollView& list = object.AddComponent<ScrollView>();
///   list.content = rows.SelfRef<RectTransform>();
///   list.SetVerticalNormalizedPosition(1.0f); // scrolled to the top
/// @endcode
class ScrollView : public Component, public PointerHandler {
public:
    /// The name by which drag relays ask for this type of component.
    static constexpr std::string_view kTypeName = "ScrollView";

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    /// Fraction of the speed that is left after one second of gliding.
    float decelerationRate = 0.135f;
    bool paging = false;
    /// Layout units per page; 0 uses the viewport's size.
    float pageSize = 0.0f;
    /// A release faster than this (layout units per second) turns the page.
    float pageFlickSpeed = 400.0f;
    /// Seconds the content takes to come to rest on a page.
    float pageSnapDuration = 0.25f;
    /// Called with NormalizedPosition() whenever the content moves.
    std::function<void(glm::vec2 position)> onValueChanged;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float position);

    /// Layout units per second of the glide (zero at rest).
    glm::vec2 Velocity() const { return velocity_; }
    /// Stops gliding and snapping where the content is.
    void StopMovement();

    /// The page the content is nearest to, counted from the top (or left) end.
    std::size_t CurrentPage() const;
    std::size_t PageCount() const;
    /// Moves to page `page` (clamped), animated or at once.
    void ScrollToPage(std::size_t page, bool animated = true);

    bool IsDragging() const { return dragging_; }
    void BeginDrag(glm::vec2 screenPixel);
    void Drag(glm::vec2 screenPixel);
    void EndDrag(glm::vec2 screenPixel);
    /// Drag-relay functions bound to this scroll view (they do nothing once it is gone).
    DragRelay::Target RelayTarget();

    PointerEventSet HandledPointerEvents() const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override { BeginDrag(data.position); }
    void OnDrag(const PointerEventData& data) override { Drag(data.position); }
    void OnEndDrag(const PointerEventData& data) override { EndDrag(data.position); }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Geometry;
    struct Sample {
        double time;
        glm::vec2 position;
    };

    std::optional<Geometry> Measure() const;
    RectTransform* Viewport() const;
    glm::vec2 ScrollOffset(const Geometry& geometry) const;
    void MoveContentTo(glm::vec2 offset);
    void StartSnap(glm::vec2 target);
    glm::vec2 ReleaseVelocity() const;
    std::optional<glm::vec2> ToViewport(glm::vec2 screenPixel) const;

    bool dragging_ = false;
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 dragStartOffset_{0.0f};
    std::size_t dragStartPage_ = 0;
    std::deque<Sample> samples_;
    glm::vec2 velocity_{0.0f};
    bool snapping_ = false;
    glm::vec2 snapFrom_{0.0f};
    glm::vec2 snapTo_{0.0f};
    float snapElapsed_ = 0.0f;
};

} // namespace tamboro::platform
