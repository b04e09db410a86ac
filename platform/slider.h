#pragma once

// The slider of the canvases: a value between a minimum and a maximum, set by a tap or a
// drag along its rectangle.

#include "platform/engine.h"
#include "platform/pointer.h"

#include <functional>

namespace tamboro::platform {

class RectTransform;

/// A horizontal slider, minimum at the left. A press on its rectangle sets the value of
/// that point, a drag follows the finger; with whole numbers the value snaps to the
/// nearest integer step. Every change of the value calls `onValueChanged` with the new
/// value. The slider places its authored parts from the value: the fill's right anchor
/// and the handle's anchors move to the value's fraction of the way. Points are measured
/// along `slideArea` (its own rectangle when none is set), which is inset by half the
/// handle so that the handle's centre reaches both ends; the handle is its child.
/// @code
///   Slider& rate = object.AddComponent<Slider>();
///   rate.SetRange(0.0f, 2.0f, true);
///   rate.onValueChanged = [&labels](float value) { labels.UpdatedSlider(value); };
/// @endcode
class Slider : public Component, public PointerHandler {
public:
    std::function<void(float value)> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Ref<RectTransform> slideArea;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    /// Sets the range (a reversed range is swapped) and keeps the value inside it.
    void SetRange(float min, float max, bool wholeNumbers);

    float Value() const { return value_; }
    /// Clamps to the range (and rounds with whole numbers); calls onValueChanged when the
    /// value changes. Not a number is ignored.
    void SetValue(float value);
    /// As SetValue, without the callback.
    void SetValueWithoutNotify(float value);
    /// The value as a fraction 0..1 of the range.
    float NormalizedValue() const;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    PointerEventSet HandledPointerEvents() const override;
    bool AcceptsPointer() const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void OnEnable() override { PlaceParts(); }

private:
    float Constrained(float value) const;
    void SetFromScreen(glm::vec2 screenPixel);
    void PlaceParts() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    bool interactable_ = true;
};

} // namespace tamboro::platform
