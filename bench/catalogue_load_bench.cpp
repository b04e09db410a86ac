// Loading and validating the shipped catalogue, from reading the file to the finished
// records. Target: at most 5 ms.
#include "app/model/catalogue_loader.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadShippedCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        tamboro::CatalogueLoadResult result =
            tamboro::LoadCatalogueFile(tamboro::ShippedCataloguePath());
        if (!result.Ok()) {
            state.SkipWithError("the shipped catalogue has faults");
            break;
        }
        benchmark::DoNotOptimize(result.settings.get());
    }
}
BENCHMARK(BM_LoadShippedCatalogue)->Unit(benchmark::kMillisecond);

} // namespace
