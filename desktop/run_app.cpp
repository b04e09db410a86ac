#include "app/model/catalogue_loader.h"
#include "desktop/commands.h"

#include <cstdio>

namespace tamboro::desktop {

int RunApp(const SharedOptions& shared) {
    const CatalogueLoadResult catalogue = shared.cataloguePath.empty()
                                              ? LoadCatalogueFile(ShippedCataloguePath())
                                              : LoadCatalogueFile(shared.cataloguePath);
    if (!catalogue.Ok()) {
        for (const std::string& fault : catalogue.faults) {
            std::fprintf(stderr, "%s\n", fault.c_str());
        }
        std::fprintf(stderr, "tamboro: the catalogue has faults; not starting\n");
        return 1;
    }
    std::puts("tamboro: no window yet; see 'tamboro --help' for the commands that work today.");
    return 0;
}

} // namespace tamboro::desktop
