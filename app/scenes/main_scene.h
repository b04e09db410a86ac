#pragma once

#include "app/scenes/app_context.h"
#include "platform/engine_fwd.h"

namespace tamboro {

/// Registers the "MainScene" window: the canvas of the main screen around the spinner
/// window's drums (top bar with help, the pack and variation label and settings; a lock
/// above and a range control below each spinner; spin it; hear it, reset and play along;
/// change pack), the range panels' masks with their confirm controls, the window's show
/// and exit animations, and the activator.
void RegisterMainScene(platform::Engine& engine, const AppContext& context);

} // namespace tamboro
