#pragma once

#include "platform/graphics.h"
#include "platform/slider.h"

#include <glm/vec4.hpp>
#include <vector>

namespace tamboro {

/// Labels that follow a slider: the label of the slider's current step is lit. Bind
/// UpdatedSlider to the slider's value change.
/// @code
///   slider.onValueChanged = [&labels](float value) { labels.UpdatedSlider(value); };
/// @endcode
class CustomSlider : public platform::Component {
public:
    platform::Ref<platform::Slider> slider;
    /// One per slider step.
    std::vector<platform::Ref<platform::Label>> labels;
    glm::vec4 onColour{1.0f};
    glm::vec4 offColour{1.0f};

    /// A value other than the slider's only moves the slider (whose change then comes
    /// back here); the slider's own value lights the label of its whole-number step.
    void UpdatedSlider(float value);
};

} // namespace tamboro
