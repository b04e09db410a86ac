#include "desktop/command_support.h"

#include <cstdio>

namespace tamboro::desktop {

int RunApp(const SharedOptions& shared) {
    const CatalogueLoadResult catalogue = LoadSharedCatalogue(shared);
    if (!catalogue.Ok()) {
        PrintFaults(catalogue);
        std::fprintf(stderr, "tamboro: the catalogue has faults; not starting\n");
        return 1;
    }
    UseUsageEventFile(shared);
    std::puts("tamboro: no window yet; see 'tamboro --help' for the commands that work today.");
    return 0;
}

} // namespace tamboro::desktop
