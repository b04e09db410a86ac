/*
 * Checks that a beat, read back from the glyphs that would be drawn, fills a quarter in both
 * voices, which is 4 sixteenths. The first tests walk through generated onset sets on the face
 * kinds or with different drums, where 4 and 4 is always the right answer. The table then feeds in
 * note codes written by hand, some deliberately incomplete, to fix how single glyphs are read. The
 * last test applies the same sums to a catalogue and checks the message that names the faulty beat
 * and voice.
 */
#include "app/model/catalogue_loader.h"
#include "app/model/onset_codes.h"
#include "app/notation/drawn_rhythm.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro {

// Found by the argument's namespace, so gtest prints lengths readably.
void PrintTo(const DrawnLengths& drawn, std::ostream* out) {
    *out << "upper " << drawn.upper << ", lower " << drawn.lower;
}

namespace {

using enum NoteLength;

TEST(DrawnRhythm, EveryBeatOfOnsetsAddsUpToAQuarterOnEveryFace) {
    // All 16 × 16 × 16 onset sets of hi-hat, snare and kick. A lone snare single loses its
    // flag when its stem is extended without a kick: that lower voice reads 6 sixteenths.
    for (const SpinnerType kind : ALL_SPINNER_TYPES) {
        int wrong = 0;
        for (unsigned hihat = 0; hihat < 16; ++hihat) {
            for (unsigned snare = 0; snare < 16; ++snare) {
                for (unsigned kick = 0; kick < 16; ++kick) {
                    // The loop counters are onset masks: bit n is a stroke on slot n, so 0 to 15
                    // covers each pattern of four slots.
                    const QuarterData beat =
                        QuarterFromOnsets(OnsetSet(hihat), OnsetSet(snare), OnsetSet(kick));
                    const DrawnLengths drawn = DrawnLengthsOf(beat, kind);
                    // The counter goes up only on a mismatch, because && stops before it
                    // otherwise. The first five are printed in detail, and the check after the
                    // loops reports the full number.
                    if (drawn != DrawnLengths{4.0, 4.0} && ++wrong <= 5) {
                        ADD_FAILURE()
                            << SpinnerTypeName(kind) << " hh " << OnsetText(OnsetSet(hihat))
                            << " sn " << OnsetText(OnsetSet(snare)) << " bd "
                            << OnsetText(OnsetSet(kick)) << ": upper " << drawn.upper << ", lower "
                            << drawn.lower;
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << SpinnerTypeName(kind);
    }
}

TEST(DrawnRhythm, EveryTripletBeatOfOnsetsAddsUpToAQuarterUnderItsThree) {
    // All 8 × 8 × 8 onset sets of a triplet beat's three slots.
    for (const SpinnerType kind : ALL_SPINNER_TYPES) {
        int wrong = 0;
        for (unsigned hihat = 0; hihat < 8; ++hihat) {
            for (unsigned snare = 0; snare < 8; ++snare) {
                for (unsigned kick = 0; kick < 8; ++kick) {
                    // Three bits reach slots 0 to 2, the thirds of the beat. A written quarter and
                    // eighth are 6 sixteenths on paper but must read as 4 under the three.
                    const QuarterData beat = QuarterFromOnsets(OnsetSet(hihat), OnsetSet(snare),
                                                               OnsetSet(kick), BeatGrid::triplets);
                    const DrawnLengths drawn = DrawnLengthsOf(beat, kind);
                    if (drawn != DrawnLengths{4.0, 4.0} && ++wrong <= 5) {
                        ADD_FAILURE()
                            << SpinnerTypeName(kind) << " hh " << hihat << " sn " << snare << " bd "
                            << kick << ": upper " << drawn.upper << ", lower " << drawn.lower;
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << SpinnerTypeName(kind);
    }
}

// A beat of one drum's strokes in `onsets` beside a kick on `kick`.
QuarterData DrumWithKick(Drum drum, unsigned onsets, unsigned kick) {
    QuarterHits hits{};
    for (std::size_t slot = 0; slot < SLOTS_PER_QUARTER; ++slot) {
        // Bit n becomes slot n, so onsets 0b1001 strikes on slots 0 and 3. If the drum is the kick
        // itself, both masks land in one row and merge.
        if ((onsets >> slot & 1U) != 0) {
            hits[DrumIndex(drum)][slot] = Hit::normal;
        }
        if ((kick >> slot & 1U) != 0) {
            hits[DrumIndex(Drum::kick)][slot] = Hit::normal;
        }
    }
    return QuarterFromHits(hits);
}

TEST(DrawnRhythm, EveryDrumAloneOrBesideAKickAddsUpToAQuarter) {
    // The ride, crash, toms, cross-stick and hi-hat foot are drawn in their voice's rhythm as
    // the hi-hat, snare and kick are, so a voice of them alone adds up too.
    for (const Drum drum : ALL_DRUMS) {
        int wrong = 0;
        // Starts at 1 because an empty mask would leave the drum out and repeat the same kick
        // beats for each drum.
        for (unsigned onsets = 1; onsets < 16; ++onsets) {
            for (unsigned kick = 0; kick < 16; ++kick) {
                // A kick beside a kick merely merges into another kick pattern, which the pass
                // with no second kick already covers.
                if (drum == Drum::kick && kick != 0) {
                    continue;
                }
                const DrawnLengths drawn =
                    DrawnLengthsOf(DrumWithKick(drum, onsets, kick), SpinnerType::doubleVoice);
                if (drawn != DrawnLengths{4.0, 4.0} && ++wrong <= 3) {
                    ADD_FAILURE() << DrumName(drum) << " " << OnsetText(OnsetSet(onsets)) << " bd "
                                  << OnsetText(OnsetSet(kick)) << ": upper " << drawn.upper
                                  << ", lower " << drawn.lower;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << DrumName(drum);
    }
}

TEST(DrawnRhythm, AJazzBeatOfRideFootAndCrossStickAddsUp) {
    QuarterHits hits{};
    // The ride gives the upper voice 3 + 1 sixteenths. Below it the foot, cross-stick and tom on
    // slots 0, 2 and 3 give 2 + 1 + 1, and the ghost and the accent must not change the lengths.
    hits[DrumIndex(Drum::ride)] = {Hit::normal, Hit::none, Hit::none, Hit::normal};
    hits[DrumIndex(Drum::hihatFoot)] = {Hit::normal, Hit::none, Hit::none, Hit::none};
    hits[DrumIndex(Drum::crossStick)] = {Hit::none, Hit::none, Hit::ghost, Hit::none};
    hits[DrumIndex(Drum::floorTom)] = {Hit::none, Hit::none, Hit::none, Hit::accent};
    EXPECT_EQ(DrawnLengthsOf(QuarterFromHits(hits), SpinnerType::jazz), (DrawnLengths{4.0, 4.0}));
}

// The name is printed on failure and is not used as a test name, so it may contain spaces.
struct DrawnCase {
    std::string name;
    QuarterData beat;
    DrawnLengths drawn;
};

void PrintTo(const DrawnCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawnRhythmCases : public ::testing::TestWithParam<DrawnCase> {};

TEST_P(DrawnRhythmCases, ReadsTheValuesTheGlyphsShow) {
    EXPECT_EQ(DrawnLengthsOf(GetParam().beat, SpinnerType::singleVoice), GetParam().drawn);
}

constexpr QuarterRow NONE{};
// One code on the first slot rests for the whole quarter, which keeps a voice at 4 when a case is
// about the other one.
constexpr QuarterRow QUARTER_REST{quarter, zero, zero, zero};

// The rows of a beat come in the order hi-hat, hi-hat rests, snare, kick, rests. The first two
// make the upper voice and the others the lower. An unbeamed eighth on slot 2 reads as 4 and its
// eighth rest as 2, hence 6. A beam with no second stem leaves the upper voice at 2. A snare and
// kick on one slot count once, and eighths split between them read as 2 + 2.
INSTANTIATE_TEST_SUITE_P(
    Beats, DrawnRhythmCases,
    ::testing::Values(
        DrawnCase{"rests only", {NONE, QUARTER_REST, NONE, NONE, QUARTER_REST}, {4.0, 4.0}},
        DrawnCase{"nothing at all", {}, {0.0, 0.0}},
        DrawnCase{
            "an eighth without its flag reads as a quarter",
            {{zero, zero, eighth, zero}, {eighth, zero, zero, zero}, NONE, NONE, QUARTER_REST},
            {6.0, 4.0}},
        DrawnCase{"a beam that reaches no second stem",
                  {{eighthLeading, zero, zero, zero}, NONE, NONE, NONE, QUARTER_REST},
                  {2.0, 4.0}},
        DrawnCase{"dotted eighth and sixteenth",
                  {{threeSixteenthLeading, zero, zero, sixteenthHalfTrailing},
                   NONE,
                   NONE,
                   NONE,
                   QUARTER_REST},
                  {4.0, 4.0}},
        DrawnCase{"sixteenth rest and dotted eighth",
                  {{zero, threeSixteenthSingle, zero, zero},
                   {sixteenth, zero, zero, zero},
                   NONE,
                   NONE,
                   QUARTER_REST},
                  {4.0, 4.0}},
        DrawnCase{"dotted eighth rest and a flagged sixteenth",
                  {{zero, zero, zero, sixteenthSingle},
                   {threeQuarter, zero, zero, zero},
                   NONE,
                   NONE,
                   QUARTER_REST},
                  {4.0, 4.0}},
        DrawnCase{
            "a snare and kick chord counts once",
            {NONE, QUARTER_REST, {quarter, zero, zero, zero}, {quarter, zero, zero, zero}, NONE},
            {0.0 + 4.0, 4.0}},
        DrawnCase{"a snare's beam reaches the kick on their shared line",
                  {NONE,
                   QUARTER_REST,
                   {eighthLeading, zero, zero, zero},
                   {zero, zero, eighth, zero},
                   NONE},
                  {4.0, 4.0}}));

TEST(DrawnRhythmFaults, NameEachBeatAndVoiceThatDoesNotAddUp) {
    const CatalogueLoadResult shipped = LoadCatalogueFile(ShippedCataloguePath());
    // Stops the test on a failed load, since the settings are dereferenced right after.
    ASSERT_TRUE(shipped.Ok());
    EXPECT_EQ(DrawnRhythmFaults(*shipped.settings, "catalogue.json"), std::vector<std::string>{});

    // Works on a copy and changes one row of one beat, so a single message is expected.
    SettingsData broken = *shipped.settings;
    VariationData& variation = broken.catalogue.availablePacks[1].variations[2];
    // Two quarters in one beat read as 4 + 4 = 8 sixteenths in the upper voice, the number at the
    // end of the message. The lower voice is unchanged and adds no message.
    variation.oddData[0].hihats = {quarter, zero, quarter, zero};
    EXPECT_EQ(DrawnRhythmFaults(broken, "c.json"),
              std::vector<std::string>{
                  "c.json: packs[1].variations[2].odd[0]: expected the upper voice to add up to "
                  "one quarter (4 sixteenths) as drawn, got 8"});
}

} // namespace
} // namespace tamboro
