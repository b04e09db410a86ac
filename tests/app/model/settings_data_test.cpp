/*
 * Checks the catalogue lookups by SKU and by pointer, and the error line logged when one finds
 * nothing. The fixture builds two small packs and captures the log; the tests compare returned
 * pointers with the addresses of the fixture's own objects, so identity counts and not equal
 * content. Failing lookups run from a table of deferred calls, with the log cleared before each.
 */
#include "app/model/settings_data.h"
#include "platform/log.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// Only the SKU is set; the other members keep their defaults, as the lookups tested here go by SKU
// or address.
VariationData Variation(std::string sku) {
    VariationData variation;
    variation.SKU = std::move(sku);
    return variation;
}

PackData Pack(std::string sku, std::vector<VariationData> variations) {
    return PackData{std::move(sku), "title", std::move(variations), {}};
}

// Two packs; "SHARED" is a variation SKU that both packs use.
class SettingsDataTest : public ::testing::Test {
protected:
    SettingsDataTest() {
        settings.catalogue.availablePacks.push_back(
            Pack("ROCK", {Variation("RFV01"), Variation("SHARED")}));
        settings.catalogue.availablePacks.push_back(
            Pack("FUNK", {Variation("FKV01"), Variation("SHARED")}));
    }

    // Refers into the vector, whose elements may move when it grows. The tests compare addresses,
    // so packs are added in the constructor only.
    const PackData& rock() const { return settings.catalogue.availablePacks[0]; }
    const PackData& funk() const { return settings.catalogue.availablePacks[1]; }

    SettingsData settings;
    LogCapture log;
};

TEST_F(SettingsDataTest, FindsPacksAndVariationsWithoutLogging) {
    EXPECT_EQ(settings.PackForSku("FUNK"), &funk());
    EXPECT_EQ(settings.VariationForSku("FKV01"), &funk().variations[0]);
    EXPECT_EQ(settings.PackForVariation(&funk().variations[0]), &funk());
    EXPECT_EQ(settings.VariationsForPack(&rock()), &rock().variations);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsDataTest, DuplicateVariationSkuResolvesToTheFirstPack) {
    // Both packs hold "SHARED" at index 1. The result must be the entry of ROCK, which was added
    // first.
    EXPECT_EQ(settings.VariationForSku("SHARED"), &rock().variations[1]);
}

TEST_F(SettingsDataTest, PackForVariationComparesByIdentityNotSku) {
    // A comparison by SKU would stop at ROCK, whose second variation is also "SHARED".
    EXPECT_EQ(settings.PackForVariation(&funk().variations[1]), &funk());
}

TEST_F(SettingsDataTest, LookupsThatFindNothingLogTheirMessageAndKey) {
    // A copy has its own address, so the lookup by pointer must miss although the SKU exists.
    const VariationData strayVariation = rock().variations[0]; // same SKU, in no pack
    const PackData strayPack = funk();                         // same SKU, not in the catalogue
    struct Case {
        const char* name;
        // Wrapped in a function so that the lookup runs inside the loop, after the log is cleared,
        // and its line can be told from those of other cases.
        std::function<bool()> lookupFindsNothing;
        // With a null pointer or an empty SKU the message ends after the colon and space.
        std::string expectedLine;
    };
    const std::vector<Case> cases = {
        {"pack sku in other letter case", [&] { return !settings.PackForSku("rock"); },
         "NO CURRENT PACK FOUND FOR SKU: rock"},
        {"empty pack sku", [&] { return !settings.PackForSku(""); },
         "NO CURRENT PACK FOUND FOR SKU: "},
        {"unknown variation sku", [&] { return !settings.VariationForSku("RFV99"); },
         "NO CURRENT VARIATION FOUND FOR SKU: RFV99"},
        {"variation sku in other letter case", [&] { return !settings.VariationForSku("rfv01"); },
         "NO CURRENT VARIATION FOUND FOR SKU: rfv01"},
        {"variation in no pack", [&] { return !settings.PackForVariation(&strayVariation); },
         "NO PACK FOUND FOR VARIATION: RFV01"},
        {"no variation at all", [&] { return !settings.PackForVariation(nullptr); },
         "NO PACK FOUND FOR VARIATION: "},
        {"pack copy outside the catalogue", [&] { return !settings.VariationsForPack(&strayPack); },
         "NO VARIATIONS FOUND FOR PACK: FUNK"},
        {"no pack at all", [&] { return !settings.VariationsForPack(nullptr); },
         "NO VARIATIONS FOUND FOR PACK: "},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_TRUE(c.lookupFindsNothing()) << c.name;
        // Stops the test on a wrong count, because the next checks index the first line.
        ASSERT_EQ(log.Lines().size(), 1U) << c.name;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << c.name;
        EXPECT_EQ(log.Lines()[0].message, c.expectedLine) << c.name;
    }
}

TEST(SettingsDataEmpty, EveryLookupOnAnEmptyCatalogueFindsNothing) {
    const SettingsData empty;
    const VariationData variation;
    const PackData pack;
    LogCapture log;
    EXPECT_EQ(empty.PackForSku("RFP01"), nullptr);
    EXPECT_EQ(empty.VariationForSku("RFV01"), nullptr);
    EXPECT_EQ(empty.PackForVariation(&variation), nullptr);
    EXPECT_EQ(empty.VariationsForPack(&pack), nullptr);
    // Four failed lookups, one error each.
    EXPECT_EQ(log.Count(LogLevel::Error), 4U);
}

} // namespace
} // namespace tamboro
