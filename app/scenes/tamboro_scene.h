#pragma once

#include "app/scenes/app_context.h"
#include "platform/engine_fwd.h"

namespace tamboro {

/// Registers the play-along window ("TamboroScene"); with an exporter in `context` it has an
/// export button.
void RegisterTamboroScene(platform::Engine& engine, const AppContext& context = {});

} // namespace tamboro
