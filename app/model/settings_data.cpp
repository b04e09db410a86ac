/*
 * Answers catalogue lookups by linear search and hands out pointers into the catalogue's own
 * vectors, so a result stays good only while those vectors are neither changed nor destroyed. Text
 * keys are matched by content, record arguments by address. Each lookup that falls through its
 * loops reports the key through LogNotFound before it returns null.
 */
#include "app/model/settings_data.h"

#include "platform/log.h"

#include <string>

namespace tamboro {
namespace {

// The message and the key are joined with nothing between them.
void LogNotFound(std::string_view message, std::string_view key) {
    std::string line(message);
    line += key;
    platform::Log::Error(line);
}

} // namespace

const PackData* SettingsData::PackForSku(std::string_view sku) const {
    for (const PackData& pack : catalogue.availablePacks) {
        if (pack.SKU == sku) {
            return &pack;
        }
    }
    LogNotFound("NO CURRENT PACK FOUND FOR SKU: ", sku);
    return nullptr;
}

const PackData* SettingsData::PackForVariation(const VariationData* variation) const {
    // A null variation skips the search and ends in the same log line with an empty key.
    if (variation != nullptr) {
        for (const PackData& pack : catalogue.availablePacks) {
            if (pack.PackContainSelectedVariation(variation)) {
                return &pack;
            }
        }
    }
    // The conditional yields a temporary string, which lives until the call has returned, so the
    // view passed on stays valid.
    LogNotFound("NO PACK FOUND FOR VARIATION: ", variation != nullptr ? variation->SKU : "");
    return nullptr;
}

const std::vector<VariationData>* SettingsData::VariationsForPack(const PackData* pack) const {
    for (const PackData& candidate : catalogue.availablePacks) {
        // Addresses are compared, so a copy of a pack with the same SKU is not found.
        if (&candidate == pack) {
            return &candidate.variations;
        }
    }
    LogNotFound("NO VARIATIONS FOUND FOR PACK: ", pack != nullptr ? pack->SKU : "");
    return nullptr;
}

const VariationData* SettingsData::VariationForSku(std::string_view sku) const {
    for (const PackData& pack : catalogue.availablePacks) {
        for (const VariationData& variation : pack.variations) {
            if (variation.SKU == sku) {
                return &variation;
            }
        }
    }
    LogNotFound("NO CURRENT VARIATION FOUND FOR SKU: ", sku);
    return nullptr;
}

} // namespace tamboro
