/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. Presses
 * and drags are turned into a fraction of the slide area and go through SetValue, like calls from
 * code, so they are constrained and reported alike. SetValueWithoutNotify skips only the report.
 */
#include "platform/slider.h"

#include "platform/canvas.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

namespace tamboro::platform {

void Slider::SetRange(float min, float max, bool wholeNumbers) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        return;
    }
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    wholeNumbers_ = wholeNumbers;
    // Fits the old value to the new range; listeners hear of it only if the value changes.
    SetValue(value_);
}

float Slider::Constrained(float value) const {
    float constrained = std::clamp(value, min_, max_);
    if (wholeNumbers_) {
        constrained = std::clamp(std::round(constrained), std::ceil(min_), std::floor(max_));
    }
    return constrained;
}

void Slider::SetValue(float value) {
    if (std::isnan(value)) {
        return;
    }
    const float next = Constrained(value);
    if (next == value_) {
        // The parts may need moving even for an equal value: 5 sits halfway in 0 to 10 but at a
        // quarter in 0 to 20.
        PlaceParts();
        return;
    }
    value_ = next;
    PlaceParts();
    if (onValueChanged) {
        const auto handler = onValueChanged; // the handler may replace itself
        handler(value_);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    if (std::isnan(value)) {
        return;
    }
    value_ = Constrained(value);
    PlaceParts();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero, so it counts as the low end.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

PointerEventSet Slider::HandledPointerEvents() const {
    return {PointerEvent::Down, PointerEvent::BeginDrag, PointerEvent::Drag, PointerEvent::EndDrag};
}

bool Slider::AcceptsPointer() const {
    return interactable_ && GroupsAllowInteraction(Object());
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetFromScreen(data.position);
}

void Slider::OnBeginDrag(const PointerEventData& data) {
    SetFromScreen(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    SetFromScreen(data.position);
}

void Slider::SetFromScreen(glm::vec2 screenPixel) {
    const RectTransform* rect =
        slideArea ? slideArea.Get() : Object().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const std::optional<glm::vec2> local = rect->ScreenToLocal(screenPixel);
    const LayoutRect area = rect->LocalRect();
    if (!local || !(area.Width() > 0.0f)) {
        return;
    }
    // A pointer 50 units into a 200 unit area gives 0.25, which is 2.5 in a range of 0 to 10.
    const float fraction = std::clamp((local->x - area.min.x) / area.Width(), 0.0f, 1.0f);
    SetValue(min_ + fraction * (max_ - min_));
}

void Slider::PlaceParts() const {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchors(fill->AnchorMin(), {t, fill->AnchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Equal left and right anchors make the handle travel without stretching, whereas the fill
        // moves only its right anchor and grows.
        handle->SetAnchors({t, handle->AnchorMin().y}, {t, handle->AnchorMax().y});
    }
}

} // namespace tamboro::platform
