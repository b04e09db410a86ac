#include "app/model/bar.h"
#include "app/model/catalogue_loader.h"
#include "app/model/sticking.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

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

    template <typename F>
    void ForEachBeat(const VariationData& v, F&& check) const {
        for (std::size_t i = 0; i < v.evenData.size(); ++i) {
            check(v.evenData[i], "even", i);
        }
        for (std::size_t i = 0; i < v.oddData.size(); ++i) {
            check(v.oddData[i], "odd", i);
        }
    }

    const CatalogueLoadResult result_ =
        LoadCatalogueFile(std::string(TAMBORO_SOURCE_DIR) + "/assets/catalogue.json");
};

// Any drum at all, the hi-hat foot and the ride included.
bool AnyDrumAt(const QuarterData& beat, std::size_t slot) {
    return std::any_of(ALL_DRUMS.begin(), ALL_DRUMS.end(),
                       [&](Drum drum) { return IsHit(beat.Hits(drum)[slot]); });
}

std::string Onsets(const QuarterData& beat, Drum drum) {
    std::string onsets;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        onsets += IsHit(beat.Hits(drum)[slot]) ? 'x' : '-';
    }
    return onsets;
}

int VoicesAt(const QuarterData& beat, std::size_t slot) {
    return static_cast<int>(IsStroke(beat.hihats[slot])) +
           static_cast<int>(IsStroke(beat.snare[slot])) +
           static_cast<int>(IsStroke(beat.kick[slot]));
}

// Variations whose backbeat is meant to leave beats 2 and 4: the displaced-backbeat pack,
// free jazz comping and the bossa nova's cross-stick clave.
constexpr std::string_view DISPLACED_PACK = "DBP01";
const std::set<std::string> FREE_SNARE_VARIATIONS = {"JZV05", "LTV04"};
// The packs of beats on the triplet grid.
constexpr std::string_view BLUES_PACK = "BSP01";
constexpr std::string_view FILLS_PACK = "TFP01";

TEST_F(ShippedCatalogue, IsTheFileTheAppLoadsByDefault) {
    EXPECT_EQ(ShippedCataloguePath(),
              std::filesystem::path(TAMBORO_SOURCE_DIR) / "assets" / "catalogue.json");
}

TEST_F(ShippedCatalogue, HasAtLeastEightPacksAndFortyVariations) {
    EXPECT_GE(settings().catalogue.availablePacks.size(), 8U);
    std::size_t variations = 0;
    ForEachVariation([&](const PackData&, const VariationData&) { ++variations; });
    EXPECT_GE(variations, 40U);
}

TEST_F(ShippedCatalogue, DefaultVariationOpensTheFirstPack) {
    const PackData& first = settings().catalogue.availablePacks.front();
    ASSERT_FALSE(first.variations.empty());
    EXPECT_EQ(first.variations.front().SKU, "RFV01");
}

// Stored player records name these SKUs and hold picks into their lists; the lists keep
// their length so that no stored pick falls outside them.
TEST_F(ShippedCatalogue, KeepsEveryVariationThatStoredRecordsMayName) {
    const std::vector<std::string> stored = {"RFV01", "RFV02", "RFV03", "SRV01", "SRV02",
                                             "SRV03", "FKV01", "FKV02", "FKV03", "LTV01",
                                             "LTV02", "LTV03", "JZV01", "JZV02"};
    for (const std::string& sku : stored) {
        const VariationData* variation = settings().VariationForSku(sku);
        ASSERT_NE(variation, nullptr) << sku;
        EXPECT_EQ(variation->oddData.size(), 8U) << sku;
    }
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
    std::size_t longLists = 0;
    ForEachVariation([&](const PackData&, const VariationData& v) {
        EXPECT_GE(v.evenData.size(), 8U) << v.SKU;
        EXPECT_EQ(v.evenData.size(), v.oddData.size()) << v.SKU;
        EXPECT_TRUE(distinct(v.evenData)) << v.SKU;
        EXPECT_TRUE(distinct(v.oddData)) << v.SKU;
        longLists += v.oddData.size() >= 16 ? 1 : 0;
    });
    EXPECT_GE(longLists, 4U) << "workout variations of sixteen beats per list";
}

TEST_F(ShippedCatalogue, EveryBeatPlaysSomething) {
    ForEachVariation([&](const PackData&, const VariationData& v) {
        ForEachBeat(v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            bool any = false;
            for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
                any |= AnyDrumAt(beat, slot);
            }
            EXPECT_TRUE(any) << v.SKU << " " << list << " " << i;
        });
    });
}

TEST_F(ShippedCatalogue, BackbeatsFallOnTwoAndFourUnlessTheyAreMeantToMove) {
    ForEachVariation([&](const PackData& pack, const VariationData& v) {
        const bool moves = pack.SKU == DISPLACED_PACK || FREE_SNARE_VARIATIONS.contains(v.SKU);
        for (std::size_t i = 0; i < v.oddData.size(); ++i) {
            const bool onTheBeat = IsStroke(v.oddData[i].snare[0]);
            if (!moves) {
                EXPECT_TRUE(onTheBeat) << v.SKU << " odd " << i;
            } else if (pack.SKU == DISPLACED_PACK) {
                EXPECT_FALSE(onTheBeat) << v.SKU << " odd " << i;
            }
        }
    });
}

struct DisplacedCase {
    std::string sku;
    bool even;        // which list carries the moved backbeat
    std::size_t slot; // where it lands in every beat of that list
};

TEST_F(ShippedCatalogue, DisplacedBackbeatsLandWhereTheirNamesSay) {
    const std::vector<DisplacedCase> cases = {
        {"DBV01", true, 0}, {"DBV02", false, 2}, {"DBV03", false, 1}, {"DBV04", false, 3}};
    for (const DisplacedCase& c : cases) {
        const VariationData* v = settings().VariationForSku(c.sku);
        ASSERT_NE(v, nullptr) << c.sku;
        const std::vector<QuarterData>& beats = c.even ? v->evenData : v->oddData;
        for (std::size_t i = 0; i < beats.size(); ++i) {
            EXPECT_TRUE(IsStroke(beats[i].snare[c.slot])) << c.sku << " beat " << i;
        }
    }
}

TEST_F(ShippedCatalogue, LinearGroovesNeverStrikeTwoVoicesAtOnce) {
    ForEachVariation([&](const PackData& pack, const VariationData& v) {
        if (pack.SKU != "LNP01" && v.SKU != "FKV03") {
            return;
        }
        ForEachBeat(v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
                EXPECT_LE(VoicesAt(beat, slot), 1) << v.SKU << " " << list << " " << i;
            }
        });
    });
}

// Swing and shuffle feel is written in eighths and swung to the triplet by the variation's
// own feel, so the jazz faces strike only on the beat and on its "and".
TEST_F(ShippedCatalogue, SwungVariationsAreWrittenInEighthsAndSwingToTheTriplet) {
    ForEachVariation([&](const PackData&, const VariationData& v) {
        if (v.spinnerType != SpinnerType::jazz) {
            return;
        }
        EXPECT_EQ(v.feel.swingPercent, TRIPLET_SWING_PERCENT) << v.SKU;
        ForEachBeat(v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            EXPECT_FALSE(AnyDrumAt(beat, 1) || AnyDrumAt(beat, 3))
                << v.SKU << " " << list << " " << i;
        });
    });
}

// Beats that must do what their variation's name says, beat by beat.
struct NamedRuleCase {
    std::string sku;
    std::string rule;
    std::function<bool(const QuarterData&, bool even)> keeps;
};

void PrintTo(const NamedRuleCase& c, std::ostream* os) {
    *os << c.sku << " " << c.rule;
}

bool OnTheEighthGrid(const QuarterData& beat) {
    return !AnyDrumAt(beat, 1) && !AnyDrumAt(beat, 3);
}

std::string HatOnsets(const QuarterData& beat) {
    std::string onsets;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        onsets += IsStroke(beat.hihats[slot]) ? 'x' : '-';
    }
    return onsets;
}

TEST_F(ShippedCatalogue, BeatsKeepWhatTheirVariationsNamesSay) {
    const std::vector<NamedRuleCase> cases = {
        {"RFV01", "every stroke on an eighth note",
         [](const QuarterData& beat, bool) { return OnTheEighthGrid(beat); }},
        {"BVV01", "every stroke on an eighth note",
         [](const QuarterData& beat, bool) { return OnTheEighthGrid(beat); }},
        {"BVV01", "a snare pickup on the & before each backbeat",
         [](const QuarterData& beat, bool even) { return !even || IsStroke(beat.snare[2]); }},
        {"SRV03", "the hi-hat plays a gallop",
         [](const QuarterData& beat, bool) {
             const std::string hat = HatOnsets(beat);
             return hat == "x-xx" || hat == "xxx-";
         }},
        {"LTV04", "every stroke on an eighth note",
         [](const QuarterData& beat, bool) { return OnTheEighthGrid(beat); }},
        {"LTV04", "the rim part is cross-stick, never the snare head",
         [](const QuarterData& beat, bool) { return Onsets(beat, Drum::snare) == "----"; }},
        {"DDV01", "the hi-hat opens on the and and is never struck on the beat",
         [](const QuarterData& beat, bool) {
             return IsHit(beat.Hits(Drum::hihatOpen)[2]) && !IsHit(beat.Hits(Drum::hihat)[0]) &&
                    !IsHit(beat.Hits(Drum::hihatOpen)[0]);
         }},
        {"DDV01", "the foot closes the hi-hat on the beat",
         [](const QuarterData& beat, bool) { return IsHit(beat.Hits(Drum::hihatFoot)[0]); }},
        {"JZV02", "the ride plays the pattern on every beat, the stick never on the hi-hat",
         [](const QuarterData& beat, bool) {
             return IsHit(beat.Hits(Drum::ride)[0]) && Onsets(beat, Drum::hihat) == "----";
         }},
        {"JZV05", "the ride plays the pattern on every beat, the stick never on the hi-hat",
         [](const QuarterData& beat, bool) {
             return IsHit(beat.Hits(Drum::ride)[0]) && Onsets(beat, Drum::hihat) == "----";
         }},
        {"JZV02", "the hi-hat foot on 2 and 4",
         [](const QuarterData& beat, bool even) {
             return even || IsHit(beat.Hits(Drum::hihatFoot)[0]);
         }},
        {"JZV05", "the hi-hat foot on 2 and 4",
         [](const QuarterData& beat, bool even) {
             return even || IsHit(beat.Hits(Drum::hihatFoot)[0]);
         }},
    };
    for (const NamedRuleCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        const VariationData* v = settings().VariationForSku(c.sku);
        ASSERT_NE(v, nullptr);
        ForEachBeat(*v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            EXPECT_TRUE(c.keeps(beat, list == "even")) << list << " " << i;
        });
    }
}

std::size_t BeatsSharedWith(const VariationData& v, const VariationData& other) {
    if (v.feel != other.feel) {
        return 0; // the same strokes swung are another groove
    }
    const auto shared = [](const std::vector<QuarterData>& beats,
                           const std::vector<QuarterData>& others) {
        return static_cast<std::size_t>(
            std::count_if(beats.begin(), beats.end(), [&](const auto& b) {
                return std::find(others.begin(), others.end(), b) != others.end();
            }));
    };
    return shared(v.evenData, other.evenData) + shared(v.oddData, other.oddData);
}

// A workout drills its own pack's family of beats: it is no copy of another pack's workout.
TEST_F(ShippedCatalogue, WorkoutsShareFewBeatsWithTheWorkoutsOfOtherPacks) {
    const auto isWorkout = [](const VariationData& v) {
        return v.variationName.find("Workout") != std::string::npos;
    };
    std::size_t workouts = 0;
    ForEachVariation([&](const PackData& pack, const VariationData& v) {
        if (!isWorkout(v)) {
            return;
        }
        ++workouts;
        const std::size_t beats = v.evenData.size() + v.oddData.size();
        ForEachVariation([&](const PackData& otherPack, const VariationData& other) {
            if (otherPack.SKU != pack.SKU && isWorkout(other)) {
                EXPECT_LE(BeatsSharedWith(v, other) * 8, beats)
                    << v.SKU << " shares " << BeatsSharedWith(v, other) << " of " << beats
                    << " beats with " << other.SKU;
            }
        });
    });
    EXPECT_GE(workouts, 6U);
}

// The funk workouts: ghost notes on the snare in every beat, the backbeat accented, and every
// beat syncopated by a stroke on an e or an a.
TEST_F(ShippedCatalogue, FunkWorkoutsGhostAccentAndSyncopate) {
    for (const std::string sku : {"FKV04", "FKV05"}) {
        const VariationData* v = settings().VariationForSku(sku);
        ASSERT_NE(v, nullptr) << sku;
        ForEachBeat(*v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            const HitRow& snare = beat.Hits(Drum::snare);
            const bool ghosted = std::find(snare.begin(), snare.end(), Hit::ghost) != snare.end();
            const bool offTheEighth = AnyDrumAt(beat, 1) || AnyDrumAt(beat, 3);
            EXPECT_TRUE(ghosted && offTheEighth) << sku << " " << list << " " << i;
            if (list == "odd") {
                EXPECT_EQ(snare[0], Hit::accent) << sku << " " << list << " " << i;
            }
        });
    }
}

// The sticking labels name the hand of every stroke: no hand strikes twice at once, and a
// hand plays a whole beat of sixteenths alone only at tempos a student's single hand keeps.
TEST_F(ShippedCatalogue, StickingGivesEachHandOneStrokeAtATimeAndPlayableSixteenths) {
    constexpr float ONE_HANDED_SIXTEENTHS_BPM = 100.0F;
    ForEachVariation([&](const PackData&, const VariationData& v) {
        if (!v.shouldShowStickingLabels) {
            return;
        }
        const HandStyle style = HandStyleOf(v);
        ForEachBeat(v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            int leadRun = 0;
            int otherRun = 0;
            for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
                const SlotHands hands = HandsAt(beat, slot, style);
                EXPECT_LE(hands.lead, 1) << v.SKU << " " << list << " " << i << " slot " << slot;
                EXPECT_LE(hands.other, 1) << v.SKU << " " << list << " " << i << " slot " << slot;
                leadRun += hands.lead > 0 ? 1 : 0;
                otherRun += hands.other > 0 ? 1 : 0;
            }
            if (v.hearItBpm > ONE_HANDED_SIXTEENTHS_BPM) {
                EXPECT_LT(std::max(leadRun, otherRun), 4)
                    << v.SKU << " " << list << " " << i << ": one hand on every sixteenth at "
                    << v.hearItBpm << " bpm";
            }
        });
    });
}

TEST_F(ShippedCatalogue, EveryPackSaysWhatItTeaches) {
    for (const PackData& pack : settings().catalogue.availablePacks) {
        EXPECT_FALSE(pack.packDescription.empty()) << pack.SKU;
    }
}

// From first steps to advanced: eighth-note rock first, the shuffle (first-year) before
// sixteenth hats and dance, linear and displaced backbeats last.
TEST_F(ShippedCatalogue, PacksRunFromFirstStepsToAdvanced) {
    std::vector<std::string> order;
    for (const PackData& pack : settings().catalogue.availablePacks) {
        order.push_back(pack.SKU);
    }
    const auto place = [&](std::string_view sku) {
        return std::find(order.begin(), order.end(), sku) - order.begin();
    };
    ASSERT_GE(order.size(), 11U);
    EXPECT_EQ(place("RFP01"), 0);
    EXPECT_LT(place("JZP01"), place("SRP01"));
    EXPECT_LT(place("SRP01"), place("DDP01")) << "sixteenth rock before the dance sixteenths";
    EXPECT_LT(place("SRP01"), place("FKP01"));
    // The straight packs end with linear grooves and displaced backbeats; the triplet packs
    // follow them, so that the packs of before keep their places.
    const auto size = static_cast<std::ptrdiff_t>(order.size());
    EXPECT_EQ(place("LNP01"), size - 4);
    EXPECT_EQ(place("DBP01"), size - 3);
    EXPECT_EQ(place(BLUES_PACK), size - 2);
    EXPECT_EQ(place(FILLS_PACK), size - 1);
}

bool StrikesACymbal(const QuarterData& beat) {
    return std::any_of(ALL_DRUMS.begin(), ALL_DRUMS.end(), [&](Drum drum) {
        return IsCymbalDrum(drum) && Onsets(beat, drum) != "----";
    });
}

// The hands' and feet's strokes of the cymbals (hi-hat by stick, ride, crash) in one slot.
bool CymbalAt(const QuarterData& beat, std::size_t slot) {
    return std::any_of(ALL_DRUMS.begin(), ALL_DRUMS.end(), [&](Drum drum) {
        return IsCymbalDrum(drum) && IsHit(beat.Hits(drum)[slot]);
    });
}

bool TomAt(const QuarterData& beat, std::size_t slot) {
    return IsHit(beat.Hits(Drum::highTom)[slot]) || IsHit(beat.Hits(Drum::midTom)[slot]) ||
           IsHit(beat.Hits(Drum::floorTom)[slot]);
}

const PackData* PackOf(const SettingsData& settings, std::string_view sku) {
    for (const PackData& pack : settings.catalogue.availablePacks) {
        if (pack.SKU == sku) {
            return &pack;
        }
    }
    return nullptr;
}

// 12/8 blues and the triplet shuffle: every beat on the triplet grid, the cymbal keeping time
// on every triplet (12/8) or on the shuffle's first and third (quarter and eighth under the
// 3), the snare's backbeat on 2 and 4 and never on 1 and 3.
TEST_F(ShippedCatalogue, TheBluesPackKeepsItsTripletTimeAndBackbeat) {
    const PackData* pack = PackOf(settings(), BLUES_PACK);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->packTitle, "12/8 Blues and Shuffle");
    EXPECT_GE(pack->variations.size(), 4U);
    for (const VariationData& v : pack->variations) {
        const bool twelveEight = v.variationName.starts_with("12/8");
        const bool shuffle = v.variationName.find("Shuffle") != std::string::npos;
        EXPECT_TRUE(twelveEight != shuffle) << v.SKU << " names its feel";
        ForEachBeat(v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            SCOPED_TRACE(v.SKU + " " + std::string(list) + " " + std::to_string(i));
            EXPECT_EQ(beat.grid, BeatGrid::triplets);
            EXPECT_TRUE(CymbalAt(beat, 0) && CymbalAt(beat, 2));
            EXPECT_EQ(CymbalAt(beat, 1), twelveEight);
            const Hit backbeat = beat.Hits(Drum::snare)[0];
            if (list == "odd") {
                EXPECT_TRUE(backbeat == Hit::normal || backbeat == Hit::accent);
            } else {
                EXPECT_EQ(backbeat, Hit::none);
            }
        });
    }
}

// Triplet fills: three beats of groove and a one-beat fill. The even list holds grooves, the
// odd list one groove first and then fills: on the triplet grid, no cymbal, a stroke on every
// triplet, the backbeat's snare on the beat, the hands alternating (one hand at a time, lead
// on the beat), toms in every tom fill and the kick in every hands-and-kick fill.
TEST_F(ShippedCatalogue, TripletFillsFollowThreeBeatsOfGroove) {
    const PackData* pack = PackOf(settings(), FILLS_PACK);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->packTitle, "Triplet Fills");
    EXPECT_GE(pack->variations.size(), 3U);
    for (const VariationData& v : pack->variations) {
        const HandStyle style = HandStyleOf(v);
        for (std::size_t i = 0; i < v.evenData.size(); ++i) {
            EXPECT_TRUE(CymbalAt(v.evenData[i], 0)) << v.SKU << " even " << i << " grooves";
        }
        EXPECT_TRUE(StrikesACymbal(v.oddData[0])) << v.SKU << ": its first bar has no fill";
        for (std::size_t i = 1; i < v.oddData.size(); ++i) {
            const QuarterData& fill = v.oddData[i];
            SCOPED_TRACE(v.SKU + " odd " + std::to_string(i));
            EXPECT_EQ(fill.grid, BeatGrid::triplets);
            EXPECT_FALSE(StrikesACymbal(fill));
            EXPECT_TRUE(IsHit(fill.Hits(Drum::snare)[0]));
            bool tom = false;
            bool kick = false;
            for (std::size_t slot = 0; slot < TRIPLET_SLOTS; ++slot) {
                EXPECT_TRUE(AnyDrumAt(fill, slot)) << "slot " << slot;
                const SlotHands hands = HandsAt(fill, slot, style);
                EXPECT_LE(hands.lead + hands.other, 1) << "slot " << slot;
                EXPECT_EQ(hands.other, slot == 1 && fill.HandStrikesAt(1) ? 1 : 0) << slot;
                tom = tom || TomAt(fill, slot);
                kick = kick || IsHit(fill.Hits(Drum::kick)[slot]);
            }
            if (v.variationName.starts_with("Tom")) {
                EXPECT_TRUE(tom);
            }
            if (v.variationName.find("Kick") != std::string::npos) {
                EXPECT_TRUE(kick);
            }
            if (v.variationName.starts_with("Snare")) {
                EXPECT_FALSE(tom);
            }
        }
    }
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
    std::set<std::string> names;
    ForEachVariation([&](const PackData& pack, const VariationData& v) {
        EXPECT_FALSE(pack.packTitle.empty()) << pack.SKU;
        EXPECT_FALSE(v.variationName.empty()) << v.SKU;
        EXPECT_TRUE(names.insert(v.variationName).second)
            << "two variations named " << v.variationName;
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
