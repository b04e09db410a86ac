/*
 * Checks the rules for a variation that need no drawing: which slots ask for a sticking hand, how
 * template and type names are formed, and which one-line lesson a variation gets. Beats are built
 * from onset strings or from a table of hits, stored in the even or odd list, and then queried.
 * The sticking tests depend on the list choice, the beat index and the slot together, so they fill
 * the two lists differently or leave beats empty. The lesson tests run one table of even and odd
 * beats through the same assertion.
 */
#include "app/model/onset_codes.h"
#include "app/model/variation_data.h"
#include "platform/log.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;

// The parse results are dereferenced unchecked, so the texts must be valid onset strings. The
// first character is slot 0: "-x--" is a stroke on slot 1.
QuarterData Beat(const char* hh, const char* sn, const char* bd) {
    return QuarterFromOnsets(*ParseOnsets(hh), *ParseOnsets(sn), *ParseOnsets(bd));
}

TEST(VariationData, StickingFollowsHiHatAndSnareButNeverKickAlone) {
    VariationData variation;
    variation.SKU = "V";
    // Slot 0: hi-hat only, slot 1: snare only, slot 2: kick only, slot 3: nothing.
    variation.evenData = {Beat("----", "----", "----"), Beat("x---", "-x--", "--x-")};
    // The odd list holds the mirror image, so the list choice shows.
    variation.oddData = {Beat("---x", "--x-", "-x--")};

    const std::vector<bool> evenExpected = {true, true, false, false};
    const std::vector<bool> oddExpected = {false, false, true, true};
    for (int slot = 0; slot < 4; ++slot) {
        // Beat 0 of the even list is empty while beat 1 is not, so these two lines show that the
        // beat index counts from zero.
        EXPECT_FALSE(variation.ShouldShowSticking(0, slot, true)) << slot;
        EXPECT_EQ(variation.ShouldShowSticking(1, slot, true), evenExpected[slot]) << slot;
        EXPECT_EQ(variation.ShouldShowSticking(0, slot, false), oddExpected[slot]) << slot;
    }
}

TEST(VariationData, KickUnderHiHatStillShowsSticking) {
    VariationData variation;
    variation.evenData = {Beat("x---", "----", "x---")};
    EXPECT_TRUE(variation.ShouldShowSticking(0, 0, true));
}

// A ghost note is a stroke of a hand; every drum a hand plays names a hand, the feet never.
TEST(VariationData, StickingNamesAHandForEveryHandStrokeAndNeverForTheFeetAlone) {
    struct Row {
        Drum drum;
        Hit hit;
        bool sticking;
    };
    for (const Row& row :
         {Row{Drum::snare, Hit::ghost, true}, Row{Drum::hihat, Hit::ghost, true},
          Row{Drum::hihatOpen, Hit::accent, true}, Row{Drum::crossStick, Hit::normal, true},
          Row{Drum::ride, Hit::normal, true}, Row{Drum::rideBell, Hit::normal, true},
          Row{Drum::crash, Hit::accent, true}, Row{Drum::floorTom, Hit::ghost, true},
          Row{Drum::hihatFoot, Hit::normal, false}, Row{Drum::kick, Hit::accent, false}}) {
        // The empty braces clear the table, which leaves the row's drum as the sole stroke, on
        // slot 2.
        QuarterHits hits{};
        hits[DrumIndex(row.drum)][2] = row.hit;
        VariationData variation;
        variation.evenData = {QuarterFromHits(hits)};
        variation.oddData = variation.evenData;
        EXPECT_EQ(variation.ShouldShowSticking(0, 2, true), row.sticking) << DrumName(row.drum);
        // Slot 1 holds no stroke, so even a hand drum must answer false there: the question is
        // about the slot, not the whole beat.
        EXPECT_FALSE(variation.ShouldShowSticking(0, 1, true)) << DrumName(row.drum);
    }
}

TEST(VariationData, StickingQueryOutsideTheListsLogsAndIsFalse) {
    VariationData variation;
    variation.SKU = "RFV01";
    // With a stroke in each slot of the one beat, false can come only from the range checks and
    // not from an empty slot.
    variation.evenData = {Beat("xxxx", "xxxx", "xxxx")};
    variation.oddData = {Beat("xxxx", "xxxx", "xxxx")};
    LogCapture log;
    EXPECT_FALSE(variation.ShouldShowSticking(1, 0, true));
    EXPECT_FALSE(variation.ShouldShowSticking(-1, 0, false));
    EXPECT_FALSE(variation.ShouldShowSticking(0, 4, true));
    EXPECT_FALSE(variation.ShouldShowSticking(0, -1, false));
    EXPECT_EQ(log.Count(LogLevel::Error), 4U);
    // The first query asked for beat 1 of a list with one beat. The message carries the index, the
    // slot, the list and the SKU, which is why the SKU is set above.
    EXPECT_EQ(log.Lines()[0].message, "NO BEAT FOR STICKING AT BEAT 1 SLOT 0 OF evenData: RFV01");
}

TEST(VariationData, TemplateNamesFollowTheFaceKind) {
    EXPECT_EQ(PanelTemplateName(SpinnerType::singleVoice), "panel.singleVoice");
    EXPECT_EQ(PanelTemplateName(SpinnerType::jazz), "panel.jazz");
    EXPECT_EQ(PlayFaceTemplateName(SpinnerType::doubleVoice), "playface.doubleVoice");
    EXPECT_EQ(PlayFaceTemplateName(SpinnerType::latin), "playface.latin");
}

TEST(SpinnerType, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const SpinnerType type : ALL_SPINNER_TYPES) {
        EXPECT_EQ(SpinnerTypeFromName(SpinnerTypeName(type)), type);
    }
    // Pins the number behind the enumerator, so reordering the enumeration fails here.
    EXPECT_EQ(static_cast<int>(SpinnerType::jazz), 3);
    EXPECT_EQ(SpinnerTypeFromName("Jazz"), std::nullopt);
    EXPECT_EQ(SpinnerTypeFromName(""), std::nullopt);
}

} // namespace
} // namespace tamboro

namespace tamboro {
namespace {

struct LessonCase {
    const char* name;
    QuarterData even;
    QuarterData odd;
    std::int32_t swingPercent;
    const char* expected;
};

QuarterData With(QuarterData beat, Drum drum, std::size_t slot, Hit hit) {
    // Only the hit table of the copy changes; the note codes stay as built. A ghost put on slot 1
    // of an eighth beat must therefore reach the lesson through the hits.
    beat.hits[DrumIndex(drum)][slot] = hit;
    return beat;
}

class VariationLessonTest : public ::testing::TestWithParam<LessonCase> {};

// The line names the finest grid that either list needs and the first two things that stand
// out in it.
TEST_P(VariationLessonTest, NamesTheGridAndWhatStandsOut) {
    const LessonCase& c = GetParam();
    VariationData variation;
    variation.evenData = {c.even};
    variation.oddData = {c.odd};
    variation.feel.swingPercent = c.swingPercent;
    EXPECT_EQ(VariationLesson(variation), c.expected);
}

const QuarterData kQuarters = Beat("x---", "----", "x---");

TEST(VariationLesson, TheCataloguesOwnLineWinsOverTheDerivedOne) {
    VariationData variation;
    variation.evenData = {Beat("x-x-", "----", "x--x")};
    variation.oddData = variation.evenData;
    // The kick on slot 3 would put a derived line on a sixteenth grid, so getting this text back
    // shows that the derivation was skipped.
    variation.lesson = "Kick on the a of 1";
    EXPECT_EQ(VariationLesson(variation), "Kick on the a of 1");
}
const QuarterData kEighths = Beat("x-x-", "----", "x---");

// A swing of 50 reads as straight, while 66 and 60 give the swung wording for the finest grid
// found. The last row has an open hi-hat, a ride and a floor tom, and the tom is dropped because
// two features are the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariationLessonTest,
    ::testing::Values(
        LessonCase{"Quarters", kQuarters, kQuarters, 50, "Quarter-note grid"},
        LessonCase{"EighthsInTheOddListOnly", kQuarters, kEighths, 50, "Eighth-note grid"},
        LessonCase{"KickSixteenth", kEighths, Beat("x-x-", "----", "x--x"), 50,
                   "Sixteenth-note grid"},
        LessonCase{"SwungEighths", kEighths, kEighths, 66, "Swung eighths"},
        LessonCase{"SwungSixteenths", Beat("xxxx", "----", "x---"), kEighths, 60,
                   "Swung sixteenths"},
        LessonCase{"GhostAndAccent",
                   With(With(kEighths, Drum::snare, 1, Hit::ghost), Drum::hihat, 0, Hit::accent),
                   kEighths, 50, "Sixteenth-note grid · ghost notes, accents"},
        LessonCase{
            "OpenHatRideAndTom",
            With(With(kEighths, Drum::hihatOpen, 2, Hit::normal), Drum::ride, 0, Hit::normal),
            With(kEighths, Drum::floorTom, 0, Hit::normal), 50,
            "Eighth-note grid · open hi-hat, ride"}),
    [](const ::testing::TestParamInfo<LessonCase>& param) {
        // The name becomes part of the test's name, so gtest needs it unique and without spaces or
        // punctuation.
        return std::string(param.param.name);
    });

} // namespace
} // namespace tamboro
