/*
 * Tells whether a variation belongs to a pack by comparing addresses, so an equal copy fails.
 */
#include "app/model/pack_data.h"

#include <algorithm>

namespace tamboro {

bool PackData::PackContainSelectedVariation(const VariationData* current) const {
    return std::ranges::any_of(variations,
                               [current](const VariationData& v) { return &v == current; });
}

} // namespace tamboro
