#include "desktop/app_window.h"
#include "desktop/commands.h"

namespace tamboro::desktop {

int RunApp(const SharedOptions& shared) {
    return RunAppWindow(shared);
}

} // namespace tamboro::desktop
