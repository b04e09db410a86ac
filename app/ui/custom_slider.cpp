/*
 * Lights the label of the slider's current step and gives the other linked labels the off colour.
 */
#include "app/ui/custom_slider.h"

#include <cmath>

namespace tamboro {

void CustomSlider::UpdatedSlider(float value) {
    platform::Slider* target = slider.Get();
    if (target == nullptr) {
        return;
    }
    if (value != target->Value()) {
        target->SetValue(value);
        return;
    }
    // A value of 2.7 becomes step 2 and lights `labels[2]`; a step past the last label lights
    // none.
    const float step = std::trunc(value);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (platform::Label* label = labels[i].Get()) {
            label->SetColour(static_cast<float>(i) == step ? onColour : offColour);
        }
    }
}

} // namespace tamboro
