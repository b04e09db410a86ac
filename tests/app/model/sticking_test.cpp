/*
 * Checks how a groove is sorted into a hand style and which hand is then named for each stroke.
 * Short strings, one character per slot, are turned into beats by the helpers at the top, and a
 * groove is a list of such beats. The first test derives the style from whole grooves. The later
 * ones pass a style in by hand and look at single slots, so a beat can be read under a style it
 * would not produce alone.
 */
#include "app/model/onset_codes.h"
#include "app/model/sticking.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

// Any character but '-' counts as a normal hit. The string must cover all the slots, since the
// index is not checked: the terminator of a string one short would read as a hit, and anything
// past it is undefined.
HitRow Row(const std::string& strokes) {
    HitRow row{};
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        row[slot] = strokes[slot] == '-' ? Hit::none : Hit::normal;
    }
    return row;
}

QuarterData Beat(const std::string& hihat, const std::string& snare,
                 const std::string& ride = "----", const std::string& highTom = "----") {
    QuarterHits hits{};
    hits[DrumIndex(Drum::hihat)] = Row(hihat);
    hits[DrumIndex(Drum::snare)] = Row(snare);
    hits[DrumIndex(Drum::kick)] = Row("xxxx"); // feet never take a hand
    hits[DrumIndex(Drum::ride)] = Row(ride);
    hits[DrumIndex(Drum::highTom)] = Row(highTom);
    return QuarterFromHits(hits);
}

// A triplet beat of three-letter rows.
QuarterData Triplet(const std::string& hihat, const std::string& snare,
                    const std::string& highTom = "---") {
    // Beat wants full-length rows, so each triplet row is padded with an empty last slot. The hits
    // are then rebuilt on the triplet grid, because Beat does not pass one.
    QuarterData beat = Beat(hihat + "-", snare + "-", "----", highTom + "-");
    return QuarterFromHits(beat.hits, BeatGrid::triplets);
}

VariationData Groove(std::vector<QuarterData> beats) {
    VariationData variation;
    variation.evenData = beats;
    // The move must come after the copy into evenData, or the even bars would be left without
    // their beats.
    variation.oddData = std::move(beats);
    return variation;
}

TEST(Sticking, AGrooveThatStacksHandStrokesAnywherePlaysHandsApartThroughout) {
    const QuarterData sixteenths = Beat("xxxx", "----");
    // No slot holds both hi-hat and snare: the hi-hat rests on slot 0, just where the snare plays.
    EXPECT_EQ(HandStyleOf(Groove({sixteenths, Beat("-xxx", "x---")})), HandStyle::handToHand);
    // One shared slot in the second beat is enough to turn the whole groove, including its plain
    // sixteenths.
    EXPECT_EQ(HandStyleOf(Groove({sixteenths, Beat("xxxx", "x---")})), HandStyle::handsApart);
    EXPECT_EQ(HandStyleOf(Groove({Beat("----", "x---", "x---")})), HandStyle::handsApart)
        << "the ride and the snare";
}

struct LabelCase {
    std::string name;
    HandStyle style;
    QuarterData beat;
    // Both lists are indexed by slot without a bounds check, so each needs an entry for every
    // slot, with "" where no hand plays.
    std::vector<std::string> rightHanded; // the label of each slot
    std::vector<std::string> leftHanded;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LabelCase. It makes a failure trace show the case name.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

TEST(Sticking, LabelsNameTheHandThatPlaysEachStroke) {
    constexpr HandStyle APART = HandStyle::handsApart;
    constexpr HandStyle HAND_TO_HAND = HandStyle::handToHand;
    // Hand to hand, the slot picks the hand: slots 0 and 2 lead, 1 and 3 answer, whatever the
    // drum. Hands apart, hi-hat or ride takes the lead hand and the other drums the other, so
    // "x-x-" over "--xx" gives R, nothing, RL, L. A beat without cymbals alternates by slot
    // instead, unless two drums share a slot.
    const std::vector<LabelCase> cases = {
        {"hand to hand sixteenths",
         HAND_TO_HAND,
         Beat("xxxx", "----"),
         {"R", "L", "R", "L"},
         {"L", "R", "L", "R"}},
        {"the hand moves to the snare",
         HAND_TO_HAND,
         Beat("-xxx", "x---"),
         {"R", "L", "R", "L"},
         {"L", "R", "L", "R"}},
        {"linear: the snare on the e",
         HAND_TO_HAND,
         Beat("x---", "-x--"),
         {"R", "L", "", ""},
         {"L", "R", "", ""}},
        {"eighths with the backbeat stacked",
         APART,
         Beat("x-x-", "x---"),
         {"RL", "", "R", ""},
         {"LR", "", "L", ""}},
        {"hands apart, the snare alone on the and",
         APART,
         Beat("x---", "--x-"),
         {"R", "", "L", ""},
         {"L", "", "R", ""}},
        {"one-handed sixteenths over the backbeat",
         APART,
         Beat("xxxx", "x---"),
         {"RL", "R", "R", "R"},
         {"LR", "L", "L", "L"}},
        {"ghost on the a beside a stacked and",
         APART,
         Beat("x-x-", "--xx"),
         {"R", "", "RL", "L"},
         {"L", "", "LR", "R"}},
        {"ride and snare apart",
         APART,
         Beat("----", "x-x-", "x--x"),
         {"RL", "", "L", "R"},
         {"LR", "", "R", "L"}},
        {"a fill off the cymbals goes hand to hand in a hands-apart groove",
         APART,
         Beat("----", "x-x-", "----", "-x-x"),
         {"R", "L", "R", "L"},
         {"L", "R", "L", "R"}},
        {"a fill with two drums at once stays hands apart",
         APART,
         Beat("----", "x---", "----", "x-x-"),
         {"L", "", "L", ""},
         {"R", "", "R", ""}},
        {"triplet eighths hand to hand: the lead hand on the beat",
         HAND_TO_HAND,
         Triplet("xxx", "---"),
         {"R", "L", "R", ""},
         {"L", "R", "L", ""}},
        {"12/8 hi-hat over the backbeat",
         APART,
         Triplet("xxx", "x--"),
         {"RL", "R", "R", ""},
         {"LR", "L", "L", ""}},
        {"shuffle with a ghost on the let",
         APART,
         Triplet("x-x", "--x"),
         {"R", "", "RL", ""},
         {"L", "", "LR", ""}},
        {"a snare triplet fill of a hands-apart groove alternates",
         APART,
         Triplet("---", "xxx"),
         {"R", "L", "R", ""},
         {"L", "R", "L", ""}},
        {"snare to tom fill alternates",
         APART,
         Triplet("---", "x--", "-xx"),
         {"R", "L", "R", ""},
         {"L", "R", "L", ""}},
        {"a sixteenth fill of a hands-apart groove alternates",
         APART,
         Beat("----", "xxxx"),
         {"R", "L", "R", "L"},
         {"L", "R", "L", "R"}},
        {"feet alone take no hand",
         APART,
         Beat("----", "----"),
         {"", "", "", ""},
         {"", "", "", ""}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
            const SlotHands hands = HandsAt(c.beat, slot, c.style);
            EXPECT_EQ(StickingLabel(hands, false), c.rightHanded[slot]) << slot;
            EXPECT_EQ(StickingLabel(hands, true), c.leftHanded[slot]) << slot;
        }
    }
}

TEST(Sticking, TwoDrumsForTheOtherHandAtOnceAreCounted) {
    // Hi-hat, snare and high tom all land on slot 0. Hands apart splits them into one for the lead
    // hand and two for the other; hand to hand gives all three to the lead hand, which owns that
    // slot. The kick sounds there too but adds to neither count.
    const QuarterData beat = Beat("x---", "x---", "----", "x---");
    EXPECT_EQ(HandsAt(beat, 0, HandStyle::handsApart), (SlotHands{1, 2}));
    EXPECT_EQ(HandsAt(beat, 0, HandStyle::handToHand), (SlotHands{3, 0}));
}

} // namespace
} // namespace tamboro
