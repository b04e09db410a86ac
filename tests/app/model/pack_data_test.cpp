/*
 * Checks that a pack recognises a variation by the address of its own record, so an equal copy, a
 * null pointer and a query on an empty pack are refused.
 */
#include "app/model/pack_data.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

TEST(PackData, ContainsOnlyItsOwnRecords) {
    PackData pack;
    pack.variations.resize(2);
    pack.variations[0].SKU = "A";
    pack.variations[1].SKU = "B";
    // The copy matches the first record in every field, so a comparison by value would accept it.
    const VariationData sameSkuElsewhere = pack.variations[0];

    EXPECT_TRUE(pack.PackContainSelectedVariation(&pack.variations[0]));
    EXPECT_TRUE(pack.PackContainSelectedVariation(&pack.variations[1]));
    EXPECT_FALSE(pack.PackContainSelectedVariation(&sameSkuElsewhere));
    EXPECT_FALSE(pack.PackContainSelectedVariation(nullptr));
}

TEST(PackData, EmptyPackContainsNothing) {
    const PackData pack;
    const VariationData variation;
    EXPECT_FALSE(pack.PackContainSelectedVariation(&variation));
}

} // namespace
} // namespace tamboro
