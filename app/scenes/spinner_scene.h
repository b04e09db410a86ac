#pragma once

#include "app/scenes/app_context.h"
#include "platform/engine_fwd.h"

namespace tamboro {

/// Registers the "SpinnerScene" window: its camera (the main camera, whose ray cast turns
/// the drums), the four pattern spinners side by side across the spinner band of the main
/// screen, the tempo spinner in the play-along screen's top bar, the four range panels in
/// the spinner columns, and the activator. The pattern spinners draw the panel templates
/// of the notation (RegisterNotationTemplates) of the current variation.
void RegisterSpinnerScene(platform::Engine& engine, const AppContext& context);

} // namespace tamboro
