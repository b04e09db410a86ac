/*
 * Loads the catalogue that ships with the app and holds its content to musical rules. The fixture
 * loads the file for each test and stops the test if the loader reports faults; its helpers then
 * walk packs, variations and beats. Beats are judged slot by slot or as short texts such as
 * "X-x-". Many rules are table rows of a SKU, a description and a predicate, run by a shared loop.
 * The even list supplies beats 1 and 3 of the bar and the odd list beats 2 and 4, which is why so
 * many predicates ask for the list.
 */
#include "app/model/bar.h"
#include "app/model/catalogue_loader.h"
#include "app/model/sticking.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

namespace tamboro {
namespace {

// The strokes of one drum as the catalogue writes them: 'x' plain, 'X' accent, 'g' ghost.
std::string Marks(const QuarterData& beat, Drum drum) {
    std::string marks;
    for (const Hit hit : beat.Hits(drum)) {
        // Accent and ghost are asked for before IsHit because they are hits as well; tested later,
        // they would come out as a plain 'x'.
        marks += hit == Hit::accent ? 'X' : hit == Hit::ghost ? 'g' : IsHit(hit) ? 'x' : '-';
    }
    return marks;
}

bool Strikes(const QuarterData& beat, std::initializer_list<Drum> drums) {
    // One stroke in any slot by any of the listed drums is enough. The begin and end iterators
    // come from two calls, so Hits has to return a reference to the stored row.
    return std::any_of(drums.begin(), drums.end(), [&](Drum drum) {
        return std::any_of(beat.Hits(drum).begin(), beat.Hits(drum).end(), IsHit);
    });
}

constexpr std::initializer_list<Drum> TOMS = {Drum::highTom, Drum::midTom, Drum::floorTom};
// The hi-hat foot is not listed, so in the rules for fills a foot chick neither counts as keeping
// time nor spoils a fill beat.
constexpr std::initializer_list<Drum> CYMBALS = {Drum::hihat, Drum::hihatOpen, Drum::ride,
                                                 Drum::rideBell, Drum::crash};

// A rule every beat of a variation, or of every variation of a pack, keeps; `row` counts the
// beats of its list from 0, for the variations that give rows of a list to one beat of the bar.
struct FamilyRuleCase {
    std::string where; // a pack SKU or a variation SKU
    std::string rule;
    // `even` is true for a beat of evenData. The row number starts again from 0 in oddData, so a
    // rule about certain rows has to look at both arguments.
    std::function<bool(const QuarterData&, bool even, std::size_t row)> keeps;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// type. It makes the traces show SKU and rule instead of raw bytes.
void PrintTo(const FamilyRuleCase& c, std::ostream* os) {
    *os << c.where << " " << c.rule;
}

// One family of the drum language and the pack that teaches it.
struct FamilyCase {
    std::string family;
    std::string pack;
};

void PrintTo(const FamilyCase& c, std::ostream* os) {
    *os << c.family;
}

// The content rules of the catalogue that ships with the app.
class ShippedCatalogue : public ::testing::Test {
protected:
    // The check sits in SetUp because a fatal failure there keeps the test body from running, and
    // the bodies read settings without asking whether the load succeeded.
    void SetUp() override { ASSERT_TRUE(result_.Ok()) << ::testing::PrintToString(result_.faults); }

    // Valid only after a successful load, which SetUp has asserted.
    const SettingsData& settings() const { return *result_.settings; }

    // Calls check(pack, variation) in catalogue order. The references point into the loaded result
    // and live as long as the fixture.
    template <typename F>
    void ForEachVariation(F&& check) const {
        for (const PackData& pack : settings().catalogue.availablePacks) {
            for (const VariationData& variation : pack.variations) {
                check(pack, variation);
            }
        }
    }

    // Calls check(beat, list name, index), first for the whole even list and then for the odd one.
    // Each list is walked to its own length, so a mismatch between them does no harm here.
    template <typename F>
    void ForEachBeat(const VariationData& v, F&& check) const {
        for (std::size_t i = 0; i < v.evenData.size(); ++i) {
            check(v.evenData[i], "even", i);
        }
        for (std::size_t i = 0; i < v.oddData.size(); ++i) {
            check(v.oddData[i], "odd", i);
        }
    }

    // The variations a rule names: every variation of a pack, or one variation.
    std::vector<const VariationData*> VariationsAt(std::string_view where) const {
        std::vector<const VariationData*> found;
        for (const PackData& pack : settings().catalogue.availablePacks) {
            for (const VariationData& variation : pack.variations) {
                // A pack SKU collects all its variations and a variation SKU just the matching
                // one. An unknown SKU gives an empty vector, which callers of rule tables must
                // treat as a failure.
                if (pack.SKU == where || variation.SKU == where) {
                    found.push_back(&variation);
                }
            }
        }
        return found;
    }

    // Runs each rule over both lists of each variation it names. Beats are checked with EXPECT, so
    // one run reports all beats that break a rule.
    void ExpectEveryBeatKeeps(const std::vector<FamilyRuleCase>& cases) const {
        for (const FamilyRuleCase& c : cases) {
            SCOPED_TRACE(::testing::PrintToString(c));
            const std::vector<const VariationData*> variations = VariationsAt(c.where);
            // Without this a mistyped SKU would match nothing and its rule would pass unchecked.
            // The assertion returns from this helper only: later rules are not run, but the
            // calling test goes on.
            ASSERT_FALSE(variations.empty());
            for (const VariationData* v : variations) {
                ForEachBeat(*v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
                    EXPECT_TRUE(c.keeps(beat, list == "even", i))
                        << v->SKU << " " << list << " " << i;
                });
            }
        }
    }

    // GoogleTest creates a new fixture for each test, so the file is loaded each time and no test
    // sees another's state. The path starts at the source directory set by the build.
    const CatalogueLoadResult result_ =
        LoadCatalogueFile(std::string(TAMBORO_SOURCE_DIR) + "/assets/catalogue.json");
};

// Any drum at all, the hi-hat foot and the ride included.
bool AnyDrumAt(const QuarterData& beat, std::size_t slot) {
    return std::any_of(ALL_DRUMS.begin(), ALL_DRUMS.end(),
                       [&](Drum drum) { return IsHit(beat.Hits(drum)[slot]); });
}

// Flattens accents, ghosts and plain strokes to 'x': a beat that Marks writes as "X-g-" is "x-x-"
// here. Use it where only the place of a stroke matters.
std::string Onsets(const QuarterData& beat, Drum drum) {
    std::string onsets;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        onsets += IsHit(beat.Hits(drum)[slot]) ? 'x' : '-';
    }
    return onsets;
}

// Reads the three notation rows, so the result runs from 0 to 3. Snare and kick struck together
// count as two.
int VoicesAt(const QuarterData& beat, std::size_t slot) {
    return static_cast<int>(IsStroke(beat.hihats[slot])) +
           static_cast<int>(IsStroke(beat.snare[slot])) +
           static_cast<int>(IsStroke(beat.kick[slot]));
}

// Variations whose backbeat is meant to leave beats 2 and 4: the displaced-backbeat pack,
// free jazz comping, the bossa nova's cross-stick clave and the half-time shuffle, whose one
// backbeat is on 3. In the jazz ride pack the hi-hat foot's chick keeps 2 and 4.
constexpr std::string_view DISPLACED_PACK = "DBP01";
constexpr std::string_view FOOT_ON_TWO_AND_FOUR_PACK = "JZP02";
const std::set<std::string> FREE_SNARE_VARIATIONS = {"JZV05"};
const std::set<std::string> BOSSA_CLAVE_VARIATIONS = {"LTV04", "LTV05", "LTV06", "LTV07"};
// Used twice: the backbeat rule expects no snare on 2 and 4 from these, and the blues test takes
// its half-time branch for those found in its pack.
const std::set<std::string> HALF_TIME_VARIATIONS = {"SHV04", "SHV05", "SHV06", "BSV06"};
// The packs of beats on the triplet grid.
constexpr std::string_view BLUES_PACK = "BSP01";
constexpr std::string_view FILLS_PACK = "TFP01";

TEST_F(ShippedCatalogue, IsTheFileTheAppLoadsByDefault) {
    // Paths compare by their elements and not by the file they reach, so another spelling of the
    // same place, for instance with "..", would not be equal.
    EXPECT_EQ(ShippedCataloguePath(),
              std::filesystem::path(TAMBORO_SOURCE_DIR) / "assets" / "catalogue.json");
}

TEST_F(ShippedCatalogue, HasAtLeastEightPacksAndFortyVariations) {
    // The sizes are lower bounds, so the catalogue can grow without a change here.
    EXPECT_GE(settings().catalogue.availablePacks.size(), 8U);
    std::size_t variations = 0;
    ForEachVariation([&](const PackData&, const VariationData&) { ++variations; });
    EXPECT_GE(variations, 40U);
}

TEST_F(ShippedCatalogue, DefaultVariationOpensTheFirstPack) {
    const PackData& first = settings().catalogue.availablePacks.front();
    // Guards the call to front() below, which is undefined on an empty vector.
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
        // Exactly eight, so a longer list fails too. The even list is not measured here; the test
        // that both lists match in length holds it to the same number.
        EXPECT_EQ(variation->oddData.size(), 8U) << sku;
    }
}

TEST_F(ShippedCatalogue, EveryListHoldsAtLeastEightDistinctBeatsAndTheListsMatch) {
    const auto distinct = [](const std::vector<QuarterData>& beats) {
        for (std::size_t i = 0; i < beats.size(); ++i) {
            // Each beat is sought only among those after it, so a pair is compared once: 28
            // comparisons for eight beats. For the last beat the range is empty and nothing is
            // found.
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
        // Equal lengths let one row number be valid in both lists, which the test that builds the
        // last bar of each variation relies on.
        EXPECT_EQ(v.evenData.size(), v.oddData.size()) << v.SKU;
        EXPECT_TRUE(distinct(v.evenData)) << v.SKU;
        EXPECT_TRUE(distinct(v.oddData)) << v.SKU;
        // The odd list stands for both, as their lengths have just been compared.
        longLists += v.oddData.size() >= 16 ? 1 : 0;
    });
    EXPECT_GE(longLists, 4U) << "workout variations of sixteen beats per list";
}

TEST_F(ShippedCatalogue, EveryBeatPlaysSomething) {
    ForEachVariation([&](const PackData&, const VariationData& v) {
        ForEachBeat(v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            bool any = false;
            for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
                // All four slots and all drums are looked at, so a beat with nothing but a hi-hat
                // foot or a tom still counts as playing.
                any |= AnyDrumAt(beat, slot);
            }
            EXPECT_TRUE(any) << v.SKU << " " << list << " " << i;
        });
    });
}

TEST_F(ShippedCatalogue, BackbeatsFallOnTwoAndFourUnlessTheyAreMeantToMove) {
    ForEachVariation([&](const PackData& pack, const VariationData& v) {
        // Three outcomes follow. Ordinary variations need a snare on the beat, the displaced and
        // half-time ones must not have it, and the foot pack needs the foot there instead. The
        // free snare and the bossa clave are exempt and pass through all branches unchecked.
        const bool leavesTwoAndFour =
            pack.SKU == DISPLACED_PACK || HALF_TIME_VARIATIONS.contains(v.SKU);
        const bool footKeepsThem = pack.SKU == FOOT_ON_TWO_AND_FOUR_PACK;
        const bool moves = leavesTwoAndFour || footKeepsThem ||
                           FREE_SNARE_VARIATIONS.contains(v.SKU) ||
                           BOSSA_CLAVE_VARIATIONS.contains(v.SKU);
        // Only the odd list is read, because it supplies beats 2 and 4.
        for (std::size_t i = 0; i < v.oddData.size(); ++i) {
            const bool onTheBeat = IsStroke(v.oddData[i].snare[0]);
            if (!moves) {
                EXPECT_TRUE(onTheBeat) << v.SKU << " odd " << i;
            } else if (leavesTwoAndFour) {
                EXPECT_FALSE(onTheBeat) << v.SKU << " odd " << i;
            } else if (footKeepsThem) {
                EXPECT_TRUE(IsHit(v.oddData[i].Hits(Drum::hihatFoot)[0])) << v.SKU << " odd " << i;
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
    // DBV01 adds the snare on the beat in the even list, so on 1 and 3. The others move it within
    // the odd list: slot 2 is the "and", slot 1 the "e" and slot 3 the "a".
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
        // Besides the linear pack, a single funk variation from another pack is held to the same
        // rule.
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
        // Chosen by face and not by SKU, so a new variation with the jazz face falls under the
        // rule without a change here.
        if (v.spinnerType != SpinnerType::jazz) {
            return;
        }
        EXPECT_EQ(v.feel.swingPercent, TRIPLET_SWING_PERCENT) << v.SKU;
        ForEachBeat(v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            // Slots 1 and 3 are the sixteenths between the eighths, and they must be empty for all
            // drums, the feet included.
            EXPECT_FALSE(AnyDrumAt(beat, 1) || AnyDrumAt(beat, 3))
                << v.SKU << " " << list << " " << i;
        });
    });
}

// Beats that must do what their variation's name says, beat by beat.
struct NamedRuleCase {
    std::string sku;
    std::string rule;
    // Takes no row number, unlike the family rules, so these rules hold for whole lists.
    std::function<bool(const QuarterData&, bool even)> keeps;
};

void PrintTo(const NamedRuleCase& c, std::ostream* os) {
    *os << c.sku << " " << c.rule;
}

// On the four-slot grid the eighths are slots 0 and 2. A kick or foot stroke on slot 1 or 3 breaks
// the rule just as a hand stroke does.
bool OnTheEighthGrid(const QuarterData& beat) {
    return !AnyDrumAt(beat, 1) && !AnyDrumAt(beat, 3);
}

// Reads the notation row of the hi-hat, where Onsets reads the strokes of one drum.
std::string HatOnsets(const QuarterData& beat) {
    std::string onsets;
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        onsets += IsStroke(beat.hihats[slot]) ? 'x' : '-';
    }
    return onsets;
}

TEST_F(ShippedCatalogue, BeatsKeepWhatTheirVariationsNamesSay) {
    // A variation with several promises has one row for each, so that a failure names the broken
    // one. Rules that begin with `even ||` or `!even ||` let one list pass and test only the
    // other.
    const std::vector<NamedRuleCase> cases = {
        {"RFV01", "every stroke on an eighth note",
         [](const QuarterData& beat, bool) { return OnTheEighthGrid(beat); }},
        {"BVV01", "every stroke on an eighth note",
         [](const QuarterData& beat, bool) { return OnTheEighthGrid(beat); }},
        {"BVV01", "a snare pickup on the & before each backbeat",
         [](const QuarterData& beat, bool even) { return !even || IsStroke(beat.snare[2]); }},
        {"SRV03", "the hi-hat plays a gallop",
         [](const QuarterData& beat, bool) {
             // A gallop is three strokes, an eighth and two sixteenths in either order: "x-xx" or
             // "xxx-".
             const std::string hat = HatOnsets(beat);
             return hat == "x-xx" || hat == "xxx-";
         }},
        {"LTV04", "every stroke on an eighth note",
         [](const QuarterData& beat, bool) { return OnTheEighthGrid(beat); }},
        {"LTV04", "the rim part is cross-stick, never the snare head",
         [](const QuarterData& beat, bool) { return Onsets(beat, Drum::snare) == "----"; }},
        {"DDV01", "the hi-hat opens on the and and is never struck on the beat",
         [](const QuarterData& beat, bool) {
             // Needs the open hat on the "and" and neither an open nor a closed stick stroke on
             // the beat. A foot stroke there is allowed, and the next rule demands it.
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

// Counts the beats of `v` that also stand in the same list of `other`. A beat found in the even
// list of one and the odd list of the other is not counted, since it falls on another part of the
// bar.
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
        // Workouts are known by their name alone, so a renamed one leaves this test. The minimum
        // count at the end notices when too few are left.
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
            // Workouts of the same pack may share beats freely; only pairs from different packs
            // are compared.
            if (otherPack.SKU != pack.SKU && isWorkout(other)) {
                // At most one eighth of the beats may be shared, written as a product to avoid
                // integer division. With 32 beats, 4 shared pass (4 * 8 = 32) and 5 do not (40).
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
            // Any drum may supply the syncopation, so a kick or hi-hat on slot 1 or 3 is enough.
            const bool offTheEighth = AnyDrumAt(beat, 1) || AnyDrumAt(beat, 3);
            EXPECT_TRUE(ghosted && offTheEighth) << sku << " " << list << " " << i;
            if (list == "odd") {
                // Compared with the accent itself, so a plain or ghosted backbeat fails. The even
                // list has no rule for slot 0.
                EXPECT_EQ(snare[0], Hit::accent) << sku << " " << list << " " << i;
            }
        });
    }
}

// Every family of the drum language has a pack of its own, of at least six variations.
TEST_F(ShippedCatalogue, EveryFamilyOfTheDrumLanguageHasAPackOfSixVariations) {
    const std::vector<FamilyCase> families = {
        {"ghost-note funk", "FKP02"},
        {"shuffle and half-time shuffle", "SHP01"},
        {"jazz ride", "JZP02"},
        {"crash on one and one-beat fills", "FLP01"},
        {"open-hat disco", "DDP02"},
        {"accent grids", "ACP01"},
        {"bossa nova and songo", "LTP02"},
    };
    for (const FamilyCase& c : families) {
        SCOPED_TRACE(::testing::PrintToString(c));
        // Stops at the first pack not found, as the next checks read through the pointer.
        const PackData* pack = settings().PackForSku(c.pack);
        ASSERT_NE(pack, nullptr);
        EXPECT_GE(pack->variations.size(), 6U);
        EXPECT_FALSE(pack->packDescription.empty());
    }
}

// Only the named slots are looked at; ghosts elsewhere are allowed. For {1, 3} the snare row may
// be "Xg-g" or "-g-g".
bool GhostsAt(const QuarterData& beat, const std::vector<std::size_t>& slots) {
    return std::all_of(slots.begin(), slots.end(), [&](std::size_t slot) {
        return beat.Hits(Drum::snare)[slot] == Hit::ghost;
    });
}

TEST_F(ShippedCatalogue, GhostNoteFunkGhostsWhereItsNamesSay) {
    // Rows with a pack SKU bind all its variations and rows with a variation SKU add to them, so
    // FKV06 must keep the first two rules and its own.
    ExpectEveryBeatKeeps({
        {"FKP02", "a ghost note on the snare in every beat",
         [](const QuarterData& beat, bool, std::size_t) {
             return Marks(beat, Drum::snare).find('g') != std::string::npos;
         }},
        {"FKP02", "the backbeat on 2 and 4 accented",
         [](const QuarterData& beat, bool even, std::size_t) {
             return even || beat.Hits(Drum::snare)[0] == Hit::accent;
         }},
        {"FKV06", "a ghost note on the a",
         [](const QuarterData& beat, bool, std::size_t) { return GhostsAt(beat, {3}); }},
        {"FKV07", "a ghost note on the e",
         [](const QuarterData& beat, bool, std::size_t) { return GhostsAt(beat, {1}); }},
        {"FKV08", "ghost notes on the e and the a",
         [](const QuarterData& beat, bool, std::size_t) {
             return GhostsAt(beat, {1, 3});
         }},
        {"FKV09", "two ghost notes in a row",
         [](const QuarterData& beat, bool, std::size_t) {
             // The two ghosts must be neighbours inside one beat. A ghost on slot 3 followed by
             // one on slot 0 of the next beat does not count.
             return Marks(beat, Drum::snare).find("gg") != std::string::npos;
         }},
        {"FKV10", "the hi-hat on every sixteenth, accented on the beat",
         [](const QuarterData& beat, bool, std::size_t) {
             return Marks(beat, Drum::hihat) == "Xxxx";
         }},
        {"FKV11", "the hi-hat opens on the a of 1 and 3 and closes with the backbeat",
         [](const QuarterData& beat, bool even, std::size_t) {
             // In the even list the only open stroke is on slot 3. The odd list has none and
             // strikes the closed hat on the beat, which ends the ringing.
             return even ? Onsets(beat, Drum::hihatOpen) == "---x"
                         : Onsets(beat, Drum::hihatOpen) == "----" &&
                               IsHit(beat.Hits(Drum::hihat)[0]);
         }},
    });
}

// The last hi-hat sound of a beat, by stick or foot: 'o' open, 'x' closed, '-' none.
char LastHatSound(const QuarterData& beat) {
    // Walks the slots 3, 2, 1, 0. The comparison comes before the decrement, so the unsigned
    // counter does not wrap inside the loop body.
    for (std::size_t slot = SLOTS_PER_QUARTER; slot-- > 0;) {
        // The open stroke is asked first, so a slot that has both an open and a closing sound
        // counts as open.
        if (IsHit(beat.Hits(Drum::hihatOpen)[slot])) {
            return 'o';
        }
        if (IsHit(beat.Hits(Drum::hihat)[slot]) || IsHit(beat.Hits(Drum::hihatFoot)[slot])) {
            return 'x';
        }
    }
    return '-';
}

// Only slot 0 counts: a hat closed later in the beat would let the open sound ring past the beat's
// start.
bool ClosesTheHatOnTheBeat(const QuarterData& beat) {
    return IsHit(beat.Hits(Drum::hihat)[0]) || IsHit(beat.Hits(Drum::hihatFoot)[0]);
}

// An open hi-hat rings until the stick or the foot closes it: in the packs written with the
// open hi-hat, a beat that ends open is followed, whatever beat is picked next, by one that
// closes the hat on its first slot.
TEST_F(ShippedCatalogue, AnOpenHiHatIsClosedOnTheNextBeat) {
    for (const std::string pack : {"FKP02", "DDP02"}) {
        for (const VariationData* v : VariationsAt(pack)) {
            // Each beat that ends open is paired with each beat of the following list, because the
            // player picks the beats freely. Two lists of eight give up to 64 pairs in each
            // direction.
            const auto check = [&](const std::vector<QuarterData>& beats,
                                   const std::vector<QuarterData>& next, std::string_view list) {
                for (std::size_t i = 0; i < beats.size(); ++i) {
                    if (LastHatSound(beats[i]) != 'o') {
                        continue;
                    }
                    for (std::size_t j = 0; j < next.size(); ++j) {
                        EXPECT_TRUE(ClosesTheHatOnTheBeat(next[j]))
                            << v->SKU << " " << list << " " << i << " then " << j;
                    }
                }
            };
            check(v->evenData, v->oddData, "even");
            // The second direction covers beat 2 going to 3, and beat 4 going to 1 when the bar
            // repeats.
            check(v->oddData, v->evenData, "odd");
        }
    }
}

TEST_F(ShippedCatalogue, AccentGridsAccentWhereTheirNamesSay) {
    const auto hatIs = [](std::string marks) {
        // The text is captured by value, because the predicate is called long after hatIs has
        // returned.
        return [marks](const QuarterData& beat, bool, std::size_t) {
            return Marks(beat, Drum::hihat) == marks;
        };
    };
    ExpectEveryBeatKeeps({
        {"ACP01", "an accent on the hi-hat or the snare in every beat",
         [](const QuarterData& beat, bool, std::size_t) {
             // Joining the two texts lets one search find an accent on either drum.
             return (Marks(beat, Drum::hihat) + Marks(beat, Drum::snare)).find('X') !=
                    std::string::npos;
         }},
        {"ACV01", "hi-hat eighths accented on the beat", hatIs("X-x-")},
        {"ACV02", "hi-hat eighths accented on the and", hatIs("x-X-")},
        {"ACV03", "sixteenth hats accented on the beat", hatIs("Xxxx")},
        {"ACV04", "sixteenth hats accented on the and", hatIs("xxXx")},
        {"ACV05", "one accent among sixteenth hats",
         [](const QuarterData& beat, bool, std::size_t) {
             const std::string hat = Marks(beat, Drum::hihat);
             // Onsets proves that all four slots are struck whatever their strength, and Marks
             // counts the accents. "xXxx" passes, "XxXx" does not.
             return Onsets(beat, Drum::hihat) == "xxxx" && std::ranges::count(hat, 'X') == 1;
         }},
        {"ACV06", "two hands on the sixteenth hats, the lead hand leaving it for the backbeat",
         [](const QuarterData& beat, bool even, std::size_t) {
             // On 2 and 4 the hat leaves slot 0 empty, and the accented snare stands in its place.
             return even ? Onsets(beat, Drum::hihat) == "xxxx"
                         : Onsets(beat, Drum::hihat) == "-xxx" &&
                               beat.Hits(Drum::snare)[0] == Hit::accent;
         }},
        {"ACV07", "the snare on every sixteenth with accents, the hi-hat foot on 2 and 4",
         [](const QuarterData& beat, bool even, std::size_t) {
             return Onsets(beat, Drum::snare) == "xxxx" &&
                    Marks(beat, Drum::snare).find('X') != std::string::npos &&
                    Onsets(beat, Drum::hihatFoot) == (even ? "----" : "x---");
         }},
    });
}

TEST_F(ShippedCatalogue, OpenHiHatDiscoOpensTheHatOffTheBeat) {
    const auto opensOn = [](std::string onsets) {
        return [onsets](const QuarterData& beat, bool, std::size_t) {
            // The whole row is compared, so the hat opens at that place and nowhere else in the
            // beat.
            return Onsets(beat, Drum::hihatOpen) == onsets;
        };
    };
    ExpectEveryBeatKeeps({
        {"DDP02", "four on the floor",
         [](const QuarterData& beat, bool, std::size_t) {
             return IsHit(beat.Hits(Drum::kick)[0]);
         }},
        {"DDV05", "the hat opens on the and", opensOn("--x-")},
        {"DDV06", "the hat opens on the and", opensOn("--x-")},
        {"DDV06", "a ghost note in every beat",
         [](const QuarterData& beat, bool, std::size_t) {
             return Marks(beat, Drum::snare).find('g') != std::string::npos;
         }},
        {"DDV07", "the hat opens on the and", opensOn("--x-")},
        {"DDV07", "a kick on a sixteenth off the eighths",
         [](const QuarterData& beat, bool, std::size_t) {
             // Slots 1 and 3 lie between the eighths; one kick on either is enough, beside the
             // kick on the beat that the pack's rule asks for.
             return IsHit(beat.Hits(Drum::kick)[1]) || IsHit(beat.Hits(Drum::kick)[3]);
         }},
        {"DDV08", "sixteenth hats with the and open", opensOn("--x-")},
        {"DDV08", "the hat on every sixteenth but the backbeat",
         [](const QuarterData& beat, bool even, std::size_t) {
             // Both texts leave slot 2 to the open hat. The odd one also leaves slot 0, where the
             // backbeat falls.
             return Onsets(beat, Drum::hihat) == (even ? "xx-x" : "-x-x");
         }},
        {"DDV09", "sixteenth hats with the a open", opensOn("---x")},
        {"DDV10", "the hat opens on the and", opensOn("--x-")},
    });
}

// Crash on one: the crash stands in for the time stroke on the beat, in the rows of the first
// list that the lesson gives to beat one, and nowhere else.
TEST_F(ShippedCatalogue, CrashOnOneCrashesOnTheBeatOfItsRowsOnly) {
    // Bounds are indexes from 0 and inclusive, so rows 1-4 are (0, 3). The pair (1, 0) is an empty
    // range: each row is below 1 or above 0, so no beat may crash.
    const auto crashRows = [](std::size_t first, std::size_t last) {
        return [first, last](const QuarterData& beat, bool even, std::size_t row) {
            if (!even || row < first || row > last) {
                return !Strikes(beat, {Drum::crash});
            }
            // The crash replaces the time stroke: neither the closed hat nor the ride may sound
            // with it, and no second crash may follow in the beat.
            return Onsets(beat, Drum::crash) == "x---" && !IsHit(beat.Hits(Drum::hihat)[0]) &&
                   !IsHit(beat.Hits(Drum::ride)[0]);
        };
    };
    ExpectEveryBeatKeeps({
        {"FLV01", "the crash on beat one of rows 1-4", crashRows(0, 3)},
        {"FLV02", "the crash on beat one of rows 1-4", crashRows(0, 3)},
        {"FLV03", "no crash", crashRows(1, 0)},
        {"FLV04", "no crash", crashRows(1, 0)},
        {"FLV05", "no crash", crashRows(1, 0)},
        {"FLV06", "the crash on beat one of rows 1-4", crashRows(0, 3)},
    });
}

// One-beat fills: a fill beat leaves the cymbals, starts on the snare on the beat and stays
// in the rows of the second list that the lesson gives to beat four; every other beat keeps
// time on a cymbal and leaves the toms alone.
TEST_F(ShippedCatalogue, OneBeatFillsStayInTheirBeat) {
    // Same inclusive bounds as for the crash rows, but in the odd list, with (1, 0) again meaning
    // none. `toms` says whether the fill uses toms.
    const auto fillRows = [](std::size_t first, std::size_t last, bool toms) {
        return [first, last, toms](const QuarterData& beat, bool even, std::size_t row) {
            if (even || row < first || row > last) {
                return Strikes(beat, CYMBALS) && !Strikes(beat, TOMS);
            }
            // The comparison works both ways: a tom fill needs a tom stroke and a snare fill must
            // not have one.
            return !Strikes(beat, CYMBALS) && IsHit(beat.Hits(Drum::snare)[0]) &&
                   Strikes(beat, TOMS) == toms;
        };
    };
    ExpectEveryBeatKeeps({
        {"FLV01", "no fill", fillRows(1, 0, false)},
        {"FLV02", "no fill", fillRows(1, 0, false)},
        {"FLV03", "snare fills in rows 5-8", fillRows(4, 7, false)},
        {"FLV04", "tom fills in rows 5-8", fillRows(4, 7, true)},
        {"FLV05", "tom fills in rows 9-16", fillRows(8, 15, true)},
        {"FLV06", "tom fills in rows 1-4", fillRows(0, 3, true)},
    });
    for (const VariationData* v : VariationsAt("FLP01")) {
        // The row ranges make sense to a student only if the lesson tells which rows to pick, so
        // an empty lesson fails.
        EXPECT_FALSE(v->lesson.empty()) << v->SKU << " says which rows go to which beat";
    }
}

// The jazz ride: the ride on every beat, swung, the stick never on the hi-hat, and the foot's
// chick on 2 and 4 and only there.
TEST_F(ShippedCatalogue, JazzRideKeepsTheRideAndTheFootOnTwoAndFour) {
    // Face and swing belong to the variation, and the rule table sees only beats, so they are
    // checked in a loop of their own.
    for (const VariationData* v : VariationsAt("JZP02")) {
        EXPECT_EQ(v->spinnerType, SpinnerType::jazz) << v->SKU;
        EXPECT_EQ(v->feel.swingPercent, TRIPLET_SWING_PERCENT) << v->SKU;
    }
    ExpectEveryBeatKeeps({
        {"JZP02", "the ride on every beat, the stick never on the hi-hat",
         [](const QuarterData& beat, bool, std::size_t) {
             return IsHit(beat.Hits(Drum::ride)[0]) &&
                    !Strikes(beat, {Drum::hihat, Drum::hihatOpen});
         }},
        {"JZP02", "the hi-hat foot on 2 and 4 and only there",
         [](const QuarterData& beat, bool even, std::size_t) {
             // Compares the whole row. JZV02 and JZV05 ask only for the foot on the beat of the
             // odd list; here a foot stroke anywhere else fails too.
             return Onsets(beat, Drum::hihatFoot) == (even ? "----" : "x---");
         }},
        {"JZV07", "snare comping on the and",
         [](const QuarterData& beat, bool, std::size_t) {
             return Onsets(beat, Drum::snare) == "--x-";
         }},
        {"JZV08", "kick comping on the and",
         [](const QuarterData& beat, bool, std::size_t) {
             // Asks only for a kick on the "and" and allows more. The snare rule above fixes the
             // whole row.
             return IsHit(beat.Hits(Drum::kick)[2]);
         }},
        {"JZV10", "a feathered kick on every beat",
         [](const QuarterData& beat, bool, std::size_t) {
             return Onsets(beat, Drum::kick) == "x---";
         }},
    });
}

// Shuffles: swung eighths on the hi-hat or the ride in every beat; the half-time shuffle puts
// its one backbeat on 3, in the rows of the first list its lesson gives to beat three.
TEST_F(ShippedCatalogue, ShufflesSwingAndTheHalfTimeShuffleBacksBeatThree) {
    for (const VariationData* v : VariationsAt("SHP01")) {
        EXPECT_EQ(v->spinnerType, SpinnerType::jazz) << v->SKU;
        EXPECT_EQ(v->feel.swingPercent, TRIPLET_SWING_PERCENT) << v->SKU;
    }
    const auto backbeatOnThree = [](const QuarterData& beat, bool even, std::size_t row) {
        // Only an accent counts as the backbeat. In the even list it must be there from index 4 on
        // and be absent in indexes 0 to 3, where a softer snare stroke is still allowed. In the
        // odd list any snare stroke on the beat fails.
        const bool backbeat = beat.Hits(Drum::snare)[0] == Hit::accent;
        return even ? backbeat == (row >= 4) : !IsHit(beat.Hits(Drum::snare)[0]);
    };
    ExpectEveryBeatKeeps({
        {"SHP01", "swung eighths on the hi-hat or the ride",
         [](const QuarterData& beat, bool, std::size_t) {
             // One of the two must play exactly the two eighths. Accents do not matter here, as
             // Onsets flattens them.
             return Onsets(beat, Drum::hihat) == "x-x-" || Onsets(beat, Drum::ride) == "x-x-";
         }},
        {"SHV01", "accents on the beat",
         [](const QuarterData& beat, bool, std::size_t) {
             return Marks(beat, Drum::hihat) == "X-x-";
         }},
        {"SHV02", "a ghost note on the swung and",
         [](const QuarterData& beat, bool, std::size_t) {
             return beat.Hits(Drum::snare)[2] == Hit::ghost;
         }},
        {"SHV03", "the foot on 2 and 4 under the ride",
         [](const QuarterData& beat, bool even, std::size_t) {
             return Onsets(beat, Drum::hihatFoot) == (even ? "----" : "x---");
         }},
        {"SHV04", "the backbeat on 3 only", backbeatOnThree},
        {"SHV05", "the backbeat on 3 only", backbeatOnThree},
        {"SHV05", "a ghost note on the swung and",
         [](const QuarterData& beat, bool, std::size_t) {
             return beat.Hits(Drum::snare)[2] == Hit::ghost;
         }},
        {"SHV06", "the backbeat on 3 only", backbeatOnThree},
    });
    for (const std::string sku : {"SHV04", "SHV05", "SHV06"}) {
        const VariationData* v = settings().VariationForSku(sku);
        ASSERT_NE(v, nullptr) << sku;
        // Beat 3 takes its backbeat from certain rows only, so the lesson has to tell the student
        // which.
        EXPECT_FALSE(v->lesson.empty()) << sku << " says which rows go to beat three";
    }
}

// Matches whole texts only, and an empty list of choices allows nothing.
bool OneOf(const std::string& onsets, std::initializer_list<std::string_view> allowed) {
    return std::find(allowed.begin(), allowed.end(), onsets) != allowed.end();
}

// Bossa nova and songo on the cross-stick: the bossa's cross-stick keeps to the clave's places
// and never leaves the rim for the head; the songo's answers the bell on 2 and 4.
TEST_F(ShippedCatalogue, BossaAndSongoPlayTheCrossStickWhereTheyShould) {
    const auto bossaClave = [](const QuarterData& beat, bool even, std::size_t) {
        // A beat without any cross-stick is allowed, as the clave leaves some beats empty. The
        // snare head must stay silent in both lists.
        const std::string rim = Onsets(beat, Drum::crossStick);
        return Onsets(beat, Drum::snare) == "----" &&
               (even ? OneOf(rim, {"x---", "--x-", "----"}) : OneOf(rim, {"--x-", "x---", "----"}));
    };
    const auto songo = [](const QuarterData& beat, bool even, std::size_t) {
        const HitRow& snare = beat.Hits(Drum::snare);
        // A silent snare passes as well, so the head may play ghosts or nothing while the
        // cross-stick carries the backbeat.
        const bool onlyGhosts = std::all_of(snare.begin(), snare.end(), [](Hit hit) {
            return hit == Hit::none || hit == Hit::ghost;
        });
        return IsHit(beat.Hits(Drum::rideBell)[0]) && onlyGhosts &&
               (even || IsHit(beat.Hits(Drum::crossStick)[0]));
    };
    ExpectEveryBeatKeeps({
        {"LTV05", "the bossa clave on the cross-stick", bossaClave},
        {"LTV06", "the bossa clave on the cross-stick", bossaClave},
        {"LTV07", "the bossa clave in sixteenths on the cross-stick",
         [](const QuarterData& beat, bool even, std::size_t) {
             const std::string rim = Onsets(beat, Drum::crossStick);
             // A silent beat is not among the choices, so this variation strikes the rim in each
             // beat, unlike the other two bossas.
             return Onsets(beat, Drum::snare) == "----" &&
                    (even ? OneOf(rim, {"x--x", "--x-"}) : OneOf(rim, {"--x-", "-x--"}));
         }},
        {"LTV08", "the bell on the beat, the cross-stick on 2 and 4", songo},
        {"LTV09", "the bell on the beat, the cross-stick on 2 and 4", songo},
        {"LTV10", "the bell on the beat, the cross-stick on 2 and 4", songo},
        {"LTV10", "a tom stroke in every beat but those of the plain groove",
         [](const QuarterData& beat, bool even, std::size_t row) {
             // The plain groove is the first four rows of the even list, which must have no tom.
             // The later even rows and the whole odd list must have one.
             return Strikes(beat, TOMS) == (!even || row >= 4);
         }},
    });
    for (const VariationData* v : VariationsAt("LTP02")) {
        std::size_t rim = 0;
        ForEachBeat(*v, [&](const QuarterData& beat, std::string_view, std::size_t) {
            rim += Strikes(beat, {Drum::crossStick}) ? 1 : 0;
        });
        // Doubling the count avoids a division. With eight beats in each list, 8 of the 16 must
        // use the rim.
        EXPECT_GE(rim * 2, v->evenData.size() + v->oddData.size())
            << v->SKU << ": the cross-stick in at least half of the beats";
    }
}

// The sticking labels name the hand of every stroke: no hand strikes twice at once, and a
// hand plays a whole beat of sixteenths alone only at tempos a student's single hand keeps.
TEST_F(ShippedCatalogue, StickingGivesEachHandOneStrokeAtATimeAndPlayableSixteenths) {
    constexpr float ONE_HANDED_SIXTEENTHS_BPM = 100.0F;
    ForEachVariation([&](const PackData&, const VariationData& v) {
        // A variation that hides the labels tells the student nothing about hands, so it is not
        // held to these limits.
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
                // Counts the slots in which the hand plays. Only the full four matter below, so
                // gaps need no separate treatment.
                leadRun += hands.lead > 0 ? 1 : 0;
                otherRun += hands.other > 0 ? 1 : 0;
            }
            // At exactly 100 bpm or slower one hand may play all four sixteenths. Above that,
            // three of the four slots are the most for either hand.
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
    // Gives the index in catalogue order. An SKU that is not found gets the size of the list, one
    // past the last place.
    const auto place = [&](std::string_view sku) {
        return std::find(order.begin(), order.end(), sku) - order.begin();
    };
    ASSERT_GE(order.size(), 11U);
    EXPECT_EQ(place("RFP01"), 0);
    EXPECT_LT(place("JZP01"), place("SRP01"));
    EXPECT_LT(place("SRP01"), place("DDP01")) << "sixteenth rock before the dance sixteenths";
    EXPECT_LT(place("SRP01"), place("FKP01"));
    EXPECT_LT(place("FKP01"), place("FKP02")) << "ghost-note funk after the first funk grooves";
    EXPECT_LT(place("SRP01"), place("ACP01"))
        << "accents on the sixteenth hats once they are played";
    EXPECT_LT(place("ACP01"), place("DDP02")) << "open accents once accents are played";
    EXPECT_LT(place("DDP01"), place("DDP02")) << "open hi-hat disco after disco and dance";
    EXPECT_LT(place("SRP01"), place("FLP01")) << "sixteenth fills once sixteenths are played";
    EXPECT_LT(place("JZP01"), place("JZP02")) << "the jazz ride after the first swing";
    EXPECT_LT(place("JZP01"), place("SHP01")) << "the half-time shuffle after the first shuffles";
    EXPECT_LT(place("SHP01"), place("JZP02"));
    // The second latin pack must follow the first directly, where the checks above only ask for an
    // order.
    EXPECT_EQ(place("LTP02"), place("LTP01") + 1)
        << "bossa nova and songo follow the first latin grooves";
    // The straight packs end with linear grooves and displaced backbeats; the triplet packs
    // follow them, so that the packs of before keep their places.
    const auto size = static_cast<std::ptrdiff_t>(order.size());
    // The last four places are counted from the end, so a pack added earlier in the catalogue does
    // not disturb them. With 20 packs they are indexes 16 to 19.
    EXPECT_EQ(place("LNP01"), size - 4);
    EXPECT_EQ(place("DBP01"), size - 3);
    EXPECT_EQ(place(BLUES_PACK), size - 2);
    EXPECT_EQ(place(FILLS_PACK), size - 1);
}

// IsCymbalDrum decides what counts, not the CYMBALS list used for the one-beat fills. A single
// stroke in any slot is enough.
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

// Answers for one slot, where Strikes with TOMS answers for the whole beat.
bool TomAt(const QuarterData& beat, std::size_t slot) {
    return IsHit(beat.Hits(Drum::highTom)[slot]) || IsHit(beat.Hits(Drum::midTom)[slot]) ||
           IsHit(beat.Hits(Drum::floorTom)[slot]);
}

// Searches by SKU without logging a miss, which PackForSku would do. The pointer refers into the
// given settings, and null means no such pack.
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
// 3), the snare's backbeat on 2 and 4 and never on 1 and 3. The half-time shuffle backs 3
// only, in the rows of the first list its lesson gives to beat three, and plays its ghost
// notes on the middle triplet of every other beat.
TEST_F(ShippedCatalogue, TheBluesPackKeepsItsTripletTimeAndBackbeat) {
    const PackData* pack = PackOf(settings(), BLUES_PACK);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->packTitle, "12/8 Blues and Shuffle");
    EXPECT_GE(pack->variations.size(), 4U);
    EXPECT_TRUE(
        std::any_of(pack->variations.begin(), pack->variations.end(),
                    [](const VariationData& v) { return HALF_TIME_VARIATIONS.contains(v.SKU); }))
        << "a half-time shuffle with ghost triplets";
    for (const VariationData& v : pack->variations) {
        const bool twelveEight = v.variationName.starts_with("12/8");
        const bool shuffle = v.variationName.find("Shuffle") != std::string::npos;
        // Inequality of two booleans is an exclusive or: a name with both words fails, and so does
        // one with neither.
        EXPECT_TRUE(twelveEight != shuffle) << v.SKU << " names its feel";
        ForEachBeat(v, [&](const QuarterData& beat, std::string_view list, std::size_t i) {
            SCOPED_TRACE(v.SKU + " " + std::string(list) + " " + std::to_string(i));
            EXPECT_EQ(beat.grid, BeatGrid::triplets);
            EXPECT_TRUE(CymbalAt(beat, 0) && CymbalAt(beat, 2));
            // The middle triplet tells the two feels apart: 12/8 must strike a cymbal there and a
            // shuffle must not.
            EXPECT_EQ(CymbalAt(beat, 1), twelveEight);
            const Hit backbeat = beat.Hits(Drum::snare)[0];
            if (HALF_TIME_VARIATIONS.contains(v.SKU)) {
                // Index 4 is the fifth row, so the first four even rows are the ones for beat 1.
                const bool onThree = list == "even" && i >= 4;
                EXPECT_FALSE(v.lesson.empty()) << "says which rows go to beat three";
                EXPECT_EQ(backbeat, onThree ? Hit::accent : Hit::none);
                // The whole snare row is fixed: an accent alone in the rows for beat 3, a single
                // ghost on the middle triplet elsewhere.
                EXPECT_EQ(Marks(beat, Drum::snare), onThree ? "X---" : "-g--");
            } else if (list == "odd") {
                // A ghost is not enough for a backbeat, so the two accepted strengths are named
                // instead of using IsHit.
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
        // The first odd beat is a groove, so the first bar can be played without a fill. The loop
        // below therefore starts at index 1.
        EXPECT_TRUE(StrikesACymbal(v.oddData[0])) << v.SKU << ": its first bar has no fill";
        for (std::size_t i = 1; i < v.oddData.size(); ++i) {
            const QuarterData& fill = v.oddData[i];
            SCOPED_TRACE(v.SKU + " odd " + std::to_string(i));
            EXPECT_EQ(fill.grid, BeatGrid::triplets);
            // Any cymbal stroke in the beat would break the fill, so the whole row is checked and
            // not just the slots of the hands.
            EXPECT_FALSE(StrikesACymbal(fill));
            EXPECT_TRUE(IsHit(fill.Hits(Drum::snare)[0]));
            bool tom = false;
            bool kick = false;
            for (std::size_t slot = 0; slot < TRIPLET_SLOTS; ++slot) {
                EXPECT_TRUE(AnyDrumAt(fill, slot)) << "slot " << slot;
                const SlotHands hands = HandsAt(fill, slot, style);
                // A triplet played by the kick alone leaves both hands at 0, which is allowed.
                EXPECT_LE(hands.lead + hands.other, 1) << "slot " << slot;
                // The condition groups as (slot is 1 and a hand strikes there) ? 1 : 0. The second
                // hand thus plays the middle triplet only, giving lead, other, lead, and if the
                // kick takes that triplet both hands rest.
                EXPECT_EQ(hands.other, slot == 1 && fill.HandStrikesAt(1) ? 1 : 0) << slot;
                // Gathered over the three slots, because a tom or kick anywhere in the fill
                // satisfies the checks on the name.
                tom = tom || TomAt(fill, slot);
                kick = kick || IsHit(fill.Hits(Drum::kick)[slot]);
            }
            // The name selects the checks, and they are separate because one name can call for
            // more than one, such as a tom fill that also uses the kick.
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
    // The set drops repeats, so equal sizes mean that each kind of face is used at least once.
    EXPECT_EQ(kinds.size(), ALL_SPINNER_TYPES.size());
}

TEST_F(ShippedCatalogue, SomeVariationHidesStickingLabels) {
    bool anyHidden = false;
    // At least one variation without labels has to exist; the flag stays set once one is found.
    ForEachVariation(
        [&](const PackData&, const VariationData& v) { anyHidden |= !v.shouldShowStickingLabels; });
    EXPECT_TRUE(anyHidden);
}

TEST_F(ShippedCatalogue, TemposLieBetweenSixtyAndOneHundredSixty) {
    ForEachVariation([&](const PackData&, const VariationData& v) {
        // Both limits are inclusive, so 60 and 160 bpm themselves are accepted.
        EXPECT_GE(v.hearItBpm, 60.0F) << v.SKU;
        EXPECT_LE(v.hearItBpm, 160.0F) << v.SKU;
    });
}

TEST_F(ShippedCatalogue, EveryVariationHasANameAndEveryPackATitle) {
    std::set<std::string> names;
    ForEachVariation([&](const PackData& pack, const VariationData& v) {
        EXPECT_FALSE(pack.packTitle.empty()) << pack.SKU;
        EXPECT_FALSE(v.variationName.empty()) << v.SKU;
        // insert reports false when the name is already there. The set spans all packs, so two
        // packs may not share a variation name either.
        EXPECT_TRUE(names.insert(v.variationName).second)
            << "two variations named " << v.variationName;
    });
}

TEST_F(ShippedCatalogue, EveryVariationBuildsItsPreviewAndLastBar) {
    ForEachVariation([&](const PackData&, const VariationData& v) {
        // The last valid row, taken from the odd list and used for all four picks, so it fits the
        // even beats only because both lists have the same length. The cast comes first so that
        // the subtraction is done on a signed number.
        const auto last = static_cast<std::int32_t>(v.oddData.size()) - 1;
        // The first and last rows are the two ends of what can be picked. An empty result means
        // that the bar could not be built.
        EXPECT_TRUE(BuildBar(v, PickerSettings(0, 0, 0, 0)).has_value()) << v.SKU;
        EXPECT_TRUE(BuildBar(v, PickerSettings(last, last, last, last)).has_value()) << v.SKU;
    });
}

} // namespace
} // namespace tamboro
