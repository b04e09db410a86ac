#pragma once

#include "app/shell/start_up_calls.h"
#include "platform/engine.h"

#include <filesystem>

namespace tamboro {

/// The shipped logo drawing (assets/logo.svg).
std::filesystem::path ShippedLogoPath();

/// Registers the "LoadingScene" window: a camera over a backdrop in the app's background
/// colour, the logo (the mark drawn from `logoPath`, the wordmark and a tag line) with its
/// animator, and the loading activator, which makes `calls` into the later windows. The
/// drawing is read once, here; a drawing that cannot be read is logged and the window goes
/// on without the mark.
void RegisterLoadingScene(platform::Engine& engine, const StartUpCalls& calls,
                          const std::filesystem::path& logoPath = ShippedLogoPath());

} // namespace tamboro
