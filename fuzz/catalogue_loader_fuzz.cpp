// Feeds arbitrary bytes to the catalogue loader. Beyond not crashing, a load must either
// yield records that every later user can rely on, or at least one fault line, never both.
// Run: catalogue_loader_fuzz -max_total_time=60 -dict=fuzz/catalogue_loader_fuzz.dict
//      WORK_CORPUS fuzz/corpus/catalogue_loader
#include "app/model/bar.h"
#include "app/model/catalogue_loader.h"
#include "platform/log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckVariation(const tamboro::SettingsData& settings, const tamboro::PackData& pack,
                    const tamboro::VariationData& variation) {
    Require(settings.VariationForSku(variation.SKU) == &variation);
    Require(settings.PackForVariation(&variation) == &pack);
    Require(!variation.evenData.empty() && variation.evenData.size() == variation.oddData.size());
    Require(variation.hearItBpm > 0.0F);
    const auto last = static_cast<std::int32_t>(variation.oddData.size()) - 1;
    Require(tamboro::BuildBar(variation, tamboro::PickerSettings(0, 0, 0, 0)).has_value());
    Require(tamboro::BuildBar(variation, tamboro::PickerSettings(last, 0, last, 0)).has_value());
    for (const auto* beats : {&variation.evenData, &variation.oddData}) {
        for (const tamboro::QuarterData& beat : *beats) {
            // A triplet beat has three slots; its fourth stays empty in every row.
            for (const tamboro::Drum drum : tamboro::ALL_DRUMS) {
                Require(beat.grid == tamboro::BeatGrid::sixteenths ||
                        !tamboro::IsHit(beat.Hits(drum)[tamboro::TRIPLET_SLOTS]));
            }
        }
    }
    for (std::int32_t slot = 0; slot < 4; ++slot) {
        variation.ShouldShowSticking(last, slot, true);
        variation.ShouldShowSticking(last, slot, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tamboro::platform::LogCapture quiet; // keeps lookups' log lines off stderr
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tamboro::CatalogueLoadResult result = tamboro::LoadCatalogueText(text, "fuzz.json");
    Require(result.Ok() == result.faults.empty());
    if (!result.Ok()) {
        return 0;
    }
    const tamboro::SettingsData& settings = *result.settings;
    Require(!settings.catalogue.availablePacks.empty());
    for (const tamboro::PackData& pack : settings.catalogue.availablePacks) {
        Require(settings.PackForSku(pack.SKU) == &pack);
        Require(settings.VariationsForPack(&pack) == &pack.variations);
        for (const tamboro::VariationData& variation : pack.variations) {
            CheckVariation(settings, pack, variation);
        }
    }
    return 0;
}
