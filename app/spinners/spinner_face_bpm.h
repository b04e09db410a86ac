#pragma once

#include "app/notation/spinner_face.h"
#include "platform/component.h"

namespace tamboro::platform {
class TextMesh;
} // namespace tamboro::platform

namespace tamboro {

/// A number face: a panel of the tempo spinner or of a range spinner, showing its row's
/// value as plain decimal text.
class SpinnerFaceBPM : public SpinnerFace {
public:
    /// Authored reference: the label that shows the number.
    platform::Ref<platform::TextMesh> numberText;

    void ShowValue(int value) override { UpdateNumber(value); }
    /// The label shows `number` formatted with "{0}".
    void UpdateNumber(int number);
};

} // namespace tamboro
