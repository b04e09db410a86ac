#pragma once

#include "app/model/pack_data.h"

#include <string_view>
#include <vector>

namespace tamboro {

/// The whole catalogue: every pack, in display order.
struct CatalogueData {
    std::vector<PackData> availablePacks;
};

/// The root record of the catalogue. Lookups walk the packs, and each pack's variations, in
/// list order and return the first match; SKUs compare exactly, records by identity. A lookup
/// that finds nothing logs an error ("NO ... FOUND FOR ...: " and the key) and returns null.
struct SettingsData {
    CatalogueData catalogue;

    const PackData* PackForSku(std::string_view sku) const;
    /// The first pack whose variations hold that very record; null for a null variation.
    const PackData* PackForVariation(const VariationData* variation) const;
    /// The variations of that very pack record, which must belong to this catalogue.
    const std::vector<VariationData>* VariationsForPack(const PackData* pack) const;
    const VariationData* VariationForSku(std::string_view sku) const;
};

} // namespace tamboro
