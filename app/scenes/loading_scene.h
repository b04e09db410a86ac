#pragma once

#include "app/shell/start_up_calls.h"
#include "platform/engine_fwd.h"

#include <filesystem>

namespace tamboro {

/// The shipped logo drawing (assets/logo.svg).
std::filesystem::path ShippedLogoPath();

/// Registers the "LoadingScene" window: a camera whose background is the app's background
/// colour, showing the logo's mark (drawn from `logoPath`); a canvas with the wordmark and a
/// tag line; the logo's animator; and the loading activator, which makes `calls` into the
/// later windows. The drawing and the palette are read once, here; a drawing that cannot be
/// read is logged and the window goes on without the mark.
void RegisterLoadingScene(platform::Engine& engine, const StartUpCalls& calls,
                          const std::filesystem::path& logoPath = ShippedLogoPath());

} // namespace tamboro
