/*
 * Checks how the struck slots of one beat become note-length codes. A hand-written table of
 * sixteen rows gives the expected answers: the tests parse a row's text into an onset set, run it
 * through the conversion and compare the slot codes and the rest code. Snare and kick form one
 * lower voice, so their expected codes come from the row for the union of both sets. Triplet beats
 * have an eight-row table of their own, and the text parser is tried on malformed input as well as
 * on the table.
 */
#include "app/model/onset_codes.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using enum NoteLength;

// Character i of the text is slot i of the beat, and `slots` holds the code expected there, with
// `zero` where nothing is struck.
struct TableRow {
    const char* onsets;
    QuarterRow slots;
    // The rest covers the silent slots before the first onset: one gives sixteenth, two eighth,
    // three threeQuarter and a silent beat quarter. It is `zero` when slot 0 is struck.
    NoteLength restAtSlotZero;
};

// The notation table: one row for each of the sixteen onset sets.
const std::vector<TableRow>& NotationTable() {
    // Built on the first call and then shared, so the returned reference stays valid for the whole
    // run.
    static const std::vector<TableRow> table = {
        {"----", {zero, zero, zero, zero}, quarter},
        {"x---", {quarter, zero, zero, zero}, zero},
        {"x-x-", {eighthLeading, zero, eighth, zero}, zero},
        {"xx--", {sixteenthHalfLeading, threeSixteenth, zero, zero}, zero},
        {"x--x", {threeSixteenthLeading, zero, zero, sixteenthHalfTrailing}, zero},
        {"xxx-", {sixteenthLeading, eighthHalfTrailing, eighth, zero}, zero},
        {"xx-x", {sixteenthHalfLeading, eighthLeading, zero, sixteenthHalfTrailing}, zero},
        {"x-xx", {eighthLeading, zero, sixteenthLeading, sixteenth}, zero},
        {"xxxx", {sixteenthLeading, sixteenthLeading, sixteenthLeading, sixteenth}, zero},
        {"-x--", {zero, threeSixteenthSingle, zero, zero}, sixteenth},
        {"-xx-", {zero, sixteenthHalfLeading, eighth, zero}, sixteenth},
        {"-x-x", {zero, eighthLeading, zero, sixteenthHalfTrailing}, sixteenth},
        {"-xxx", {zero, sixteenthLeading, sixteenthLeading, sixteenth}, sixteenth},
        {"--x-", {zero, zero, eighthSingle, zero}, eighth},
        {"--xx", {zero, zero, sixteenthLeading, sixteenth}, eighth},
        {"---x", {zero, zero, zero, sixteenthSingle}, threeQuarter},
    };
    return table;
}

// Dereferences the parse result unchecked, so the text must be exactly four characters of 'x' and
// '-'.
OnsetSet Onsets(const char* text) {
    return *ParseOnsets(text);
}

QuarterRow RestRow(NoteLength atSlotZero) {
    return {atSlotZero, zero, zero, zero};
}

TEST(OnsetCodes, TableCoversEveryOnsetSetOnce) {
    // Four slots allow sixteen sets, so sixteen distinct keys from sixteen rows mean that no set
    // is absent and none is repeated.
    std::map<unsigned long, int> seen;
    for (const TableRow& row : NotationTable()) {
        ++seen[Onsets(row.onsets).to_ulong()];
    }
    EXPECT_EQ(seen.size(), 16U);
}

TEST(OnsetCodes, HiHatTakesTheTableCodesAndItsOwnRests) {
    for (const TableRow& row : NotationTable()) {
        // The empty braces are onset sets without a stroke, which leaves the hi-hat as the only
        // sounding voice.
        const QuarterData beat = QuarterFromOnsets(Onsets(row.onsets), {}, {});
        EXPECT_EQ(beat.hihats, row.slots) << row.onsets;
        EXPECT_EQ(beat.hihatRests, RestRow(row.restAtSlotZero)) << row.onsets;
        // The silent lower voice rests for the whole quarter.
        EXPECT_EQ(beat.snare, QuarterRow{}) << row.onsets;
        EXPECT_EQ(beat.kick, QuarterRow{}) << row.onsets;
        EXPECT_EQ(beat.rest, RestRow(quarter)) << row.onsets;
    }
}

TEST(OnsetCodes, LowerVoiceAloneTakesTheTableCodesInItsRowAndRestsInRest) {
    for (const TableRow& row : NotationTable()) {
        const QuarterData snareOnly = QuarterFromOnsets({}, Onsets(row.onsets), {});
        EXPECT_EQ(snareOnly.snare, row.slots) << row.onsets;
        EXPECT_EQ(snareOnly.kick, QuarterRow{}) << row.onsets;
        EXPECT_EQ(snareOnly.rest, RestRow(row.restAtSlotZero)) << row.onsets;
        // The upper voice keeps its rests in a row of its own, so a silent hi-hat shows a quarter
        // rest there whatever the snare does.
        EXPECT_EQ(snareOnly.hihatRests, RestRow(quarter)) << row.onsets;

        const QuarterData kickOnly = QuarterFromOnsets({}, {}, Onsets(row.onsets));
        EXPECT_EQ(kickOnly.kick, row.slots) << row.onsets;
        EXPECT_EQ(kickOnly.snare, QuarterRow{}) << row.onsets;
        EXPECT_EQ(kickOnly.rest, RestRow(row.restAtSlotZero)) << row.onsets;
    }
}

// Every way of striking the union set with snare, kick or both: each slot's code is the
// union's code, in every row that strikes there.
TEST(OnsetCodes, SnareAndKickShareTheCodesOfTheirUnion) {
    for (const TableRow& row : NotationTable()) {
        const OnsetSet lower = Onsets(row.onsets);
        for (unsigned long snareMask = 0; snareMask < 16; ++snareMask) {
            for (unsigned long kickMask = 0; kickMask < 16; ++kickMask) {
                const OnsetSet snare(snareMask);
                const OnsetSet kick(kickMask);
                // Only pairs whose union is this row's set are kept. "xx--" keeps nine, as each of
                // its two onsets can be snare, kick or both; over the sixteen rows all 256 pairs
                // are used once.
                if ((snare | kick) != lower) {
                    continue;
                }
                const QuarterData beat = QuarterFromOnsets({}, snare, kick);
                for (std::size_t slot = 0; slot < 4; ++slot) {
                    // With snare on slot 0 and kick on slot 2 the union is "x-x-": the snare gets
                    // eighthLeading, where alone it would get quarter.
                    EXPECT_EQ(beat.snare[slot], snare.test(slot) ? row.slots[slot] : zero);
                    EXPECT_EQ(beat.kick[slot], kick.test(slot) ? row.slots[slot] : zero);
                }
                EXPECT_EQ(beat.rest, RestRow(row.restAtSlotZero));
            }
        }
    }
}

TEST(OnsetCodes, StrokesStandExactlyOnOnsetsAndRestsOnlyBeforeTheFirst) {
    for (unsigned long mask = 0; mask < 16; ++mask) {
        const OnsetSet onsets(mask);
        const VoiceCodes codes = CodesForOnsets(onsets);
        for (std::size_t slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(IsStroke(codes.slots[slot]), onsets.test(slot)) << mask;
            // IsStroke is asked about a rest code here, so it only tells whether a length is set.
            // Mask 0 expects one too, at slot 0.
            EXPECT_EQ(IsStroke(codes.rests[slot]), slot == 0 && !onsets.test(0)) << mask;
        }
    }
}

TEST(OnsetCodes, VoicesAreIndependent) {
    const QuarterData beat = QuarterFromOnsets(Onsets("-x-x"), Onsets("x---"), Onsets("--x-"));
    EXPECT_EQ(beat.hihats, (QuarterRow{zero, eighthLeading, zero, sixteenthHalfTrailing}));
    EXPECT_EQ(beat.hihatRests, RestRow(sixteenth));
    // Snare and kick together make "x-x-", hence eighthLeading and eighth. As the union strikes
    // slot 0, the lower voice has no rest.
    EXPECT_EQ(beat.snare, (QuarterRow{eighthLeading, zero, zero, zero}));
    EXPECT_EQ(beat.kick, (QuarterRow{zero, zero, eighth, zero}));
    EXPECT_EQ(beat.rest, QuarterRow{});
}

TEST(OnsetCodes, ParsesOnlyFourCharactersOfXAndDash) {
    // Tries text that is too short or too long, a capital X, a foreign letter, a space and a
    // trailing newline, which makes a fifth character.
    for (const char* bad : {"", "x", "x-x", "x-x--", "X---", "x-o-", "x x-", "----\n"}) {
        EXPECT_FALSE(ParseOnsets(bad).has_value()) << '"' << bad << '"';
    }
    // The explicit length keeps the NUL inside the view. Without it the text would end after two
    // characters and fail for its length instead.
    EXPECT_FALSE(ParseOnsets(std::string_view("x-\0-", 4)).has_value());
    for (const TableRow& row : NotationTable()) {
        ASSERT_TRUE(ParseOnsets(row.onsets).has_value()) << row.onsets;
        EXPECT_EQ(OnsetText(Onsets(row.onsets)), row.onsets);
    }
    EXPECT_EQ(Onsets("x--x"), OnsetSet(0b1001));
}

// The text has three characters, but the expected row is still four wide with its last slot
// `zero`.
struct TripletRow {
    const char* onsets;
    QuarterRow slots;
    NoteLength restAtSlotZero;
};

TEST(OnsetCodes, TripletBeatsTakeTheTripletTableAndNeverSlotFour) {
    const std::vector<TripletRow> table = {
        {"---", {}, quarter},
        {"x--", {quarter, zero, zero, zero}, zero},
        {"xx-", {eighthSingle, quarter, zero, zero}, zero},
        {"x-x", {quarter, zero, eighthSingle, zero}, zero},
        {"xxx", {eighthLeading, eighthLeading, eighth, zero}, zero},
        {"-x-", {zero, quarter, zero, zero}, eighth},
        {"-xx", {zero, eighthLeading, eighth, zero}, eighth},
        {"--x", {zero, zero, eighthSingle, zero}, quarter},
    };
    for (const TripletRow& row : table) {
        OnsetSet onsets;
        for (std::size_t slot = 0; slot < TRIPLET_SLOTS; ++slot) {
            // The set is filled slot by slot because ParseOnsets accepts only four-character text.
            onsets.set(slot, row.onsets[slot] == 'x');
        }
        const VoiceCodes codes = TripletCodesForOnsets(onsets);
        EXPECT_EQ(codes.slots, row.slots) << row.onsets;
        EXPECT_EQ(codes.rests, (QuarterRow{row.restAtSlotZero, zero, zero, zero})) << row.onsets;
        // The general function with the triplet grid must agree with the dedicated one.
        EXPECT_EQ(CodesForOnsets(onsets, BeatGrid::triplets), codes) << row.onsets;
        // A stray fourth slot is no part of a triplet beat.
        EXPECT_EQ(TripletCodesForOnsets(onsets | OnsetSet("1000")), codes) << row.onsets;
        // A bitset reads its text from the highest bit, so "1000" is slot 3, the slot that a
        // triplet beat must ignore.
        const QuarterData beat = QuarterFromOnsets(onsets | OnsetSet("1000"), OnsetSet(),
                                                   OnsetSet(), BeatGrid::triplets);
        EXPECT_EQ(beat.grid, BeatGrid::triplets);
        EXPECT_EQ(beat.hihats, row.slots) << row.onsets;
        EXPECT_EQ(beat.Hits(Drum::hihat)[3], Hit::none) << row.onsets;
    }
}

} // namespace
} // namespace tamboro
