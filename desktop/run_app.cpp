#include "desktop/app_window.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"

#include <cstdio>
#include <optional>
#include <string>

namespace tamboro::desktop {

int RunApp(const SharedOptions& shared) {
    // The app needs its kit map even when the catalogue is another one.
    if (const std::optional<std::string> missing = MissingAssets()) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    UseUsageEventFile(shared);
    return RunAppWindow(shared);
}

} // namespace tamboro::desktop
