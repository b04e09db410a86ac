#pragma once

#include "app/scenes/app_context.h"
#include "platform/engine_fwd.h"

#include <string_view>

namespace tamboro {

/// The scene the engine opens first: the window registry, which loads the loading window.
inline constexpr std::string_view FIRST_SCENE_NAME = "Boot";

/// Registers every scene of the app with `engine`: the first scene and every window.
/// Windows whose screens are not built yet are empty scenes without an activator, so the
/// start-up order still loads them.
void RegisterAppScenes(platform::Engine& engine, const AppContext& context);

/// Opens the first scene and makes it the active one; the app starts from there.
void StartApp(platform::Engine& engine);

} // namespace tamboro
