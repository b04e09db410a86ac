#pragma once

#include "platform/component.h"

namespace tamboro {

/// Keeps the main camera at a fixed visible width on every screen shape: only the visible
/// height follows the screen's proportions.
class ViewController : public platform::Component {
public:
    /// The visible width of the main camera, in world units.
    float cubeSF = 6.0f;

protected:
    void Start() override;
    void Update() override;

private:
    /// Sets the main camera's orthographic size for `width`; returns it (0 without a camera
    /// or a screen).
    float Fit(float width) const;
};

} // namespace tamboro
