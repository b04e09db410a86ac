/*
 * Forwards the end of the logo animation to the loading window's activator, looked up at that
 * moment; without one it logs an error and stops.
 */
#include "app/shell/logo_animation_events.h"

#include "app/shell/loading_menu_activator.h"
#include "platform/log.h"

namespace tamboro {

void LogoAnimationEvents::LogoAnimationOver() {
    LoadingMenuActivator* loading = LoadingMenuActivator::Instance();
    if (loading == nullptr) {
        platform::Log::Error("The logo animation ended without a loading window; the main "
                             "windows are not shown");
        return;
    }
    loading->LoadingAnimationComplete();
}

} // namespace tamboro
