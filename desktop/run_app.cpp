#include "desktop/app_window.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"

namespace tamboro::desktop {

int RunApp(const SharedOptions& shared) {
    UseUsageEventFile(shared);
    return RunAppWindow(shared);
}

} // namespace tamboro::desktop
