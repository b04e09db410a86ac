#include "app/model/bar.h"
#include "app/model/catalogue_loader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tamboro {
namespace {

// The content rules of the catalogue that ships with the app.
class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(result_.Ok()) << ::testing::PrintToString(result_.faults); }

    const SettingsData& settings() const { return *result_.settings; }

    template <typename F>
    void ForEachVariation(F&& check) const {
        for (const PackData& pack : settings().catalogue.availablePacks) {
            for (const VariationData& variation : pack.variations) {
                check(pack, variation);
            }
        }
    }

    const CatalogueLoadResult result_ =
        LoadCatalogueFile(std::string(TAMBORO_SOURCE_DIR) + "/assets/catalogue.json");
};

TEST_F(ShippedCatalogue, IsTheFileTheAppLoadsByDefault) {
    EXPECT_EQ(ShippedCataloguePath(),
              std::filesystem::path(TAMBORO_SOURCE_DIR) / "assets" / "catalogue.json");
}

TEST_F(ShippedCatalogue, HasAtLeastFourPacksAndTwelveVariations) {
    EXPECT_GE(settings().catalogue.availablePacks.size(), 4U);
    std::size_t variations = 0;
    ForEachVariation([&](const PackData&, const VariationData&) { ++variations; });
    EXPECT_GE(variations, 12U);
}

TEST_F(ShippedCatalogue, DefaultVariationIsInTheFirstPack) {
    const VariationData* fallback = settings().VariationForSku("RFV01");
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(settings().catalogue.availablePacks.front().PackContainSelectedVariation(fallback));
}

TEST_F(ShippedCatalogue, EveryListHoldsAtLeastEightDistinctBeatsAndTheListsMatch) {
    const auto distinct = [](const std::vector<QuarterData>& beats) {
        for (std::size_t i = 0; i < beats.size(); ++i) {
            if (std::find(beats.begin() + static_cast<std::ptrdiff_t>(i) + 1, beats.end(),
                          beats[i]) != beats.end()) {
                return false;
            }
        }
        return true;
    };
    ForEachVariation([&](const PackData&, const VariationData& v) {
        EXPECT_GE(v.evenData.size(), 8U) << v.SKU;
        EXPECT_EQ(v.evenData.size(), v.oddData.size()) << v.SKU;
        EXPECT_TRUE(distinct(v.evenData)) << v.SKU;
        EXPECT_TRUE(distinct(v.oddData)) << v.SKU;
    });
}

TEST_F(ShippedCatalogue, EvenBeatsLeadWithTheKickAndOddBeatsWithTheBackbeat) {
    ForEachVariation([&](const PackData&, const VariationData& v) {
        for (std::size_t i = 0; i < v.evenData.size(); ++i) {
            EXPECT_TRUE(IsStroke(v.evenData[i].kick[0])) << v.SKU << " even " << i;
        }
        for (std::size_t i = 0; i < v.oddData.size(); ++i) {
            EXPECT_TRUE(IsStroke(v.oddData[i].snare[0])) << v.SKU << " odd " << i;
        }
    });
}

TEST_F(ShippedCatalogue, UsesEveryFaceKind) {
    std::set<SpinnerType> kinds;
    ForEachVariation([&](const PackData&, const VariationData& v) { kinds.insert(v.spinnerType); });
    EXPECT_EQ(kinds.size(), ALL_SPINNER_TYPES.size());
}

TEST_F(ShippedCatalogue, SomeVariationHidesStickingLabels) {
    bool anyHidden = false;
    ForEachVariation(
        [&](const PackData&, const VariationData& v) { anyHidden |= !v.shouldShowStickingLabels; });
    EXPECT_TRUE(anyHidden);
}

TEST_F(ShippedCatalogue, TemposLieBetweenSixtyAndOneHundredSixty) {
    ForEachVariation([&](const PackData&, const VariationData& v) {
        EXPECT_GE(v.hearItBpm, 60.0F) << v.SKU;
        EXPECT_LE(v.hearItBpm, 160.0F) << v.SKU;
    });
}

TEST_F(ShippedCatalogue, EveryVariationHasANameAndEveryPackATitle) {
    ForEachVariation([&](const PackData& pack, const VariationData& v) {
        EXPECT_FALSE(pack.packTitle.empty()) << pack.SKU;
        EXPECT_FALSE(v.variationName.empty()) << v.SKU;
    });
}

TEST_F(ShippedCatalogue, EveryVariationBuildsItsPreviewAndLastBar) {
    ForEachVariation([&](const PackData&, const VariationData& v) {
        const auto last = static_cast<std::int32_t>(v.oddData.size()) - 1;
        EXPECT_TRUE(BuildBar(v, PickerSettings(0, 0, 0, 0)).has_value()) << v.SKU;
        EXPECT_TRUE(BuildBar(v, PickerSettings(last, last, last, last)).has_value()) << v.SKU;
    });
}

} // namespace
} // namespace tamboro
