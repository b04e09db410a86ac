#pragma once

#include "platform/component.h"

namespace tamboro {

/// Sits on the main window's animated canvas: when the main window's exit animation towards
/// the play-along screen has ended, it finishes the switch.
class CanvasController : public platform::Component {
public:
    /// The end event of the main window's "Hide" animation: the tempo spinner replaces the
    /// pattern spinners, the play-along notation is drawn and the main window is hidden.
    void PostAnimationHide();
};

} // namespace tamboro
