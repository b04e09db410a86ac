#include "desktop/command_support.h"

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
    const CatalogueLoadResult catalogue = LoadSharedCatalogue(shared);
    if (!catalogue.Ok()) {
        PrintFaults(catalogue);
        std::fprintf(stderr, "tamboro: the catalogue has faults; not starting\n");
        return 1;
    }
    std::puts("tamboro: no window yet; see 'tamboro --help' for the commands that work today.");
    return 0;
}

} // namespace tamboro::desktop
