#pragma once

#include "app/scenes/app_context.h"
#include "platform/engine_fwd.h"

namespace tamboro {

/// Registers the "GlobalLogic" window: the sound player with its drum and click
/// sequencers and the clock, the settings hub with the profile store, the services start-up
/// with the usage-event collector, and the activator.
void RegisterGlobalLogicScene(platform::Engine& engine, const AppContext& context);

} // namespace tamboro
