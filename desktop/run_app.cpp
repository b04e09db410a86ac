#include "desktop/commands.h"

#include <cstdio>

namespace tamboro::desktop {

int RunApp(const SharedOptions& /*shared*/) {
    std::puts("tamboro: no window yet; see 'tamboro --help' for the commands that work today.");
    return 0;
}

} // namespace tamboro::desktop
