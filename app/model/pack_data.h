#pragma once

#include "app/model/variation_data.h"

#include <string>
#include <vector>

namespace tamboro {

/// A pack of variations, in display order.
struct PackData {
    std::string SKU;
    std::string packTitle;
    std::vector<VariationData> variations;
    std::string packDescription; // what the pack teaches; empty when the file gives none

    /// True when `variations` holds that very record (identity, not SKU); false for null.
    bool PackContainSelectedVariation(const VariationData* current) const;
};

} // namespace tamboro
