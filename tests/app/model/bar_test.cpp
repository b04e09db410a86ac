/*
 * Checks how BuildBar joins four beats of a variation into one bar of sixteen slots. Four picker
 * indexes choose the beats: positions 0 and 2 read evenData, 1 and 3 read oddData, and a beat
 * fills the four slots from position * 4. An index outside its list gives no bar and an error line
 * in the log. The helpers build beats whose contents reveal where a code came from. The last test
 * covers the timing of strokes, where a triplet beat divides its quarter by three.
 */
#include "app/model/bar.h"
#include "platform/log.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// A beat whose rows each hold `code` in one slot, a different slot per row, so that a bar
// shows which beat and which row every code came from.
QuarterData Marked(NoteLength code, std::size_t slot) {
    // slot must be 0 to 3, as it is used unwrapped for hihats and rest. With slot 1 the code lands
    // in hihats[1], hihatRests[2], snare[3], kick[0] and rest[1].
    QuarterData beat;
    beat.hihats[slot] = code;
    beat.hihatRests[(slot + 1) % 4] = code;
    beat.snare[(slot + 2) % 4] = code;
    beat.kick[(slot + 3) % 4] = code;
    beat.rest[slot] = code;
    return beat;
}

// Even list: codes 1, 2, 3; odd list: the same codes in reverse order, in other slots.
VariationData MarkedVariation() {
    VariationData variation;
    variation.SKU = "V1";
    variation.evenData = {Marked(NoteLength::quarter, 0), Marked(NoteLength::eighth, 1),
                          Marked(NoteLength::eighthSingle, 2)};
    variation.oddData = {Marked(NoteLength::eighthSingle, 3), Marked(NoteLength::eighth, 2),
                         Marked(NoteLength::quarter, 1)};
    return variation;
}

void ExpectBeatAt(const Bar& bar, std::size_t position, const QuarterData& beat) {
    for (std::size_t slot = 0; slot < 4; ++slot) {
        // Position 2, for example, covers bar slots 8 to 11.
        const std::size_t s = position * 4 + slot;
        EXPECT_EQ(bar.hihats[s], beat.hihats[slot]) << "slot " << s;
        EXPECT_EQ(bar.hihatRests[s], beat.hihatRests[slot]) << "slot " << s;
        EXPECT_EQ(bar.snare[s], beat.snare[slot]) << "slot " << s;
        EXPECT_EQ(bar.kick[s], beat.kick[slot]) << "slot " << s;
        EXPECT_EQ(bar.rest[s], beat.rest[slot]) << "slot " << s;
    }
}

TEST(Bar, EvenPositionsReadEvenDataAndOddPositionsOddData) {
    const VariationData variation = MarkedVariation();
    // Index 2 is picked for positions 0 and 3 and means a different beat each time: evenData[2]
    // first, oddData[2] last.
    const std::optional<Bar> bar = BuildBar(variation, PickerSettings(2, 0, 1, 2));
    ASSERT_TRUE(bar.has_value());
    ExpectBeatAt(*bar, 0, variation.evenData[2]);
    ExpectBeatAt(*bar, 1, variation.oddData[0]);
    ExpectBeatAt(*bar, 2, variation.evenData[1]);
    ExpectBeatAt(*bar, 3, variation.oddData[2]);
    const std::array<BarPosition, 4> expected = {
        BarPosition{BeatList::even, 2}, BarPosition{BeatList::odd, 0},
        BarPosition{BeatList::even, 1}, BarPosition{BeatList::odd, 2}};
    EXPECT_EQ(bar->positions, expected);
}

TEST(Bar, SameIndexEverywhereTakesEachListsOwnEntry) {
    const VariationData variation = MarkedVariation();
    const std::optional<Bar> bar = BuildBar(variation, PickerSettings(2, 2, 2, 2));
    ASSERT_TRUE(bar.has_value());
    // The lists hold the same codes in other order: even[2] and odd[2] differ.
    ASSERT_NE(variation.evenData[2], variation.oddData[2]);
    ExpectBeatAt(*bar, 0, variation.evenData[2]);
    ExpectBeatAt(*bar, 1, variation.oddData[2]);
    ExpectBeatAt(*bar, 2, variation.evenData[2]);
    ExpectBeatAt(*bar, 3, variation.oddData[2]);
}

TEST(Bar, BeatsOfTheBarFallOnSlotsZeroFourEightAndTwelve) {
    VariationData variation;
    QuarterData onTheBeat;
    onTheBeat.kick[0] = NoteLength::quarter;
    variation.evenData = {onTheBeat};
    variation.oddData = {onTheBeat};
    const std::optional<Bar> bar = BuildBar(variation, PickerSettings(0, 0, 0, 0));
    ASSERT_TRUE(bar.has_value());
    for (std::size_t s = 0; s < SLOTS_PER_BAR; ++s) {
        EXPECT_EQ(IsStroke(bar->kick[s]), s % 4 == 0) << s;
    }
    // Comparing addresses shows that Row gives a view of the bar's own storage and not a copy, so
    // it must not outlive the bar.
    EXPECT_EQ(bar->Row(BeatType::kick).data(), bar->kick.data());
    EXPECT_TRUE(bar->Row(BeatType::none).empty());
}

TEST(Bar, AnIndexOutsideItsListIsRefusedWithALogLine) {
    const VariationData variation = MarkedVariation(); // three beats in each list
    struct Case {
        PickerSettings pickers;
        std::string expectedLine;
    };
    // Index 3 is the first past the end of three beats, and -1 covers the other side. The log
    // counts quarters from 1, while positions count from 0.
    const std::vector<Case> cases = {
        {PickerSettings(3, 0, 0, 0), "NO BAR FOR PICKERS 3|0|0|0: INDEX 3 OF QUARTER 1 OUTSIDE "
                                     "evenData (3 BEATS) OF VARIATION: V1"},
        {PickerSettings(0, -1, 0, 0), "NO BAR FOR PICKERS 0|-1|0|0: INDEX -1 OF QUARTER 2 "
                                      "OUTSIDE oddData (3 BEATS) OF VARIATION: V1"},
        {PickerSettings(0, 0, 7, 0), "NO BAR FOR PICKERS 0|0|7|0: INDEX 7 OF QUARTER 3 OUTSIDE "
                                     "evenData (3 BEATS) OF VARIATION: V1"},
        {PickerSettings(0, 0, 0, 3), "NO BAR FOR PICKERS 0|0|0|3: INDEX 3 OF QUARTER 4 OUTSIDE "
                                     "oddData (3 BEATS) OF VARIATION: V1"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the lines of earlier cases out of the count.
        LogCapture log;
        EXPECT_FALSE(BuildBar(variation, c.pickers).has_value()) << c.pickers.ToString();
        // Stops here if nothing was logged, since the checks below read the first line.
        ASSERT_EQ(log.Lines().size(), 1U);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].message, c.expectedLine);
    }
}

TEST(Bar, EmptyListsYieldNoBar) {
    const VariationData empty;
    LogCapture log;
    // With an empty list even index 0 is out of range, and no default beat is put in its place.
    EXPECT_FALSE(BuildBar(empty, PickerSettings(0, 0, 0, 0)).has_value());
}

TEST(Bar, ListForPositionAlternatesStartingWithEven) {
    EXPECT_EQ(ListForPosition(0), BeatList::even);
    EXPECT_EQ(ListForPosition(1), BeatList::odd);
    EXPECT_EQ(ListForPosition(2), BeatList::even);
    EXPECT_EQ(ListForPosition(3), BeatList::odd);
    const VariationData variation = MarkedVariation();
    // The addresses must match: BeatsOf refers to the variation's own lists, so the variation has
    // to outlive the result.
    EXPECT_EQ(&BeatsOf(variation, BeatList::even), &variation.evenData);
    EXPECT_EQ(&BeatsOf(variation, BeatList::odd), &variation.oddData);
}

TEST(Bar, TripletBeatsPlaceTheirSlotsAtThirdsBesideStraightBeats) {
    // Quarter 1 straight sixteenths, quarter 2 a triplet; 3 and 4 the same again.
    QuarterHits straight{};
    straight[DrumIndex(Drum::hihat)] = {Hit::normal, Hit::normal, Hit::normal, Hit::normal};
    QuarterHits triplet{};
    // A triplet fills slots 0 to 2; slot 3 has no third to fall on and stays empty.
    triplet[DrumIndex(Drum::hihat)] = {Hit::normal, Hit::normal, Hit::normal, Hit::none};
    // The grid is left at its default, which the check of bar->grids shows to be sixteenths.
    QuarterData straightBeat;
    straightBeat.hits = straight;
    QuarterData tripletBeat;
    tripletBeat.hits = triplet;
    tripletBeat.grid = BeatGrid::triplets;
    VariationData variation;
    variation.evenData = {straightBeat};
    variation.oddData = {tripletBeat};
    const std::optional<Bar> bar = BuildBar(variation, PickerSettings(0, 0, 0, 0));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->grids, (std::array{BeatGrid::sixteenths, BeatGrid::triplets,
                                      BeatGrid::sixteenths, BeatGrid::triplets}));
    std::vector<double> beats;
    for (const BarStroke& stroke : bar->Strokes()) {
        beats.push_back(stroke.beat);
        EXPECT_EQ(stroke.grid, bar->GridAt(stroke.slot)) << stroke.slot;
        // Beats count quarters from the start of the bar: slot 5 is the second note of the triplet
        // and falls at 1 + 1/3, where a sixteenth grid would put it at 1.25.
        EXPECT_DOUBLE_EQ(stroke.beat, bar->SlotBeat(stroke.slot)) << stroke.slot;
    }
    // Four and three strokes by turns make 14, listed in order of time.
    const std::vector<double> expected = {
        0.0, 0.25, 0.5, 0.75, 1.0, 1.0 + 1.0 / 3.0, 1.0 + 2.0 / 3.0,
        2.0, 2.25, 2.5, 2.75, 3.0, 3.0 + 1.0 / 3.0, 3.0 + 2.0 / 3.0,
    };
    ASSERT_EQ(beats.size(), expected.size());
    for (std::size_t i = 0; i < beats.size(); ++i) {
        EXPECT_DOUBLE_EQ(beats[i], expected[i]) << i;
    }
}

} // namespace
} // namespace tamboro
