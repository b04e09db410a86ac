#pragma once

#include "platform/engine.h"

namespace tamboro {

/// Registers the play-along window ("TamboroScene").
void RegisterTamboroScene(platform::Engine& engine);

} // namespace tamboro
