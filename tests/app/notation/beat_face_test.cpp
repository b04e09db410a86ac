/*
 * Checks how a quarter of drum strokes turns into visible glyphs on the spinner face and the play
 * face. A test builds a face inside an engine, hands it a beat directly or lets it pick one by
 * number from the current variation, and then reads back what is switched on. Shown gives the set
 * of visible piece names of one glyph, and OnsetsShown gives a bit mask of a row in which bit n is
 * slot n. Faces are held by reference, so the engine or hub has to outlive them. Bad input is
 * checked through captured log lines together with the glyphs that remain.
 */
#include "app/model/onset_codes.h"
#include "app/notation/beat_rows.h"
#include "app/notation/note_group.h"
#include "app/notation/play_face_controller.h"
#include "app/notation/rest_group.h"
#include "app/notation/spinner_face_spin_it.h"
#include "notation_test_support.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;
using testing::OnsetsShown;
using testing::Shown;

constexpr NoteLength Z = NoteLength::zero;

// Snare eighths on 1 and 3 (x-x-), kick as given.
QuarterData SnareEighths(QuarterRow kick) {
    // Fills the note rows directly and leaves the hit table alone, so the kick row passed in
    // decides by itself whether the quarter counts as having a kick. The eighth on slot 0 starts
    // the beam and the one on slot 2 ends it.
    QuarterData data;
    data.snare = {NoteLength::eighthLeading, Z, NoteLength::eighth, Z};
    data.kick = kick;
    return data;
}

bool SnareRowExtended(const SpinnerFaceSpinIt& face) {
    // Reads slots 0 and 2 because SnareEighths puts its strokes there. The first note carries the
    // beam, so its stem and beam must both be the extended pieces; the second has just a stem to
    // check.
    const auto& notes = face.snares->notes;
    return Shown(*notes[0]).contains("noteStemExtended") &&
           Shown(*notes[0]).contains("noteEighthLeadingExtended") &&
           Shown(*notes[2]).contains("noteStemExtended");
}

bool SnareRowNormal(const SpinnerFaceSpinIt& face) {
    // This is not the plain opposite of SnareRowExtended. A row with one long and one short stem
    // fails both helpers, so a half-extended row cannot pass under either expectation. The lookup
    // compares whole piece names, so "noteEighthLeading" does not match its extended variant.
    const auto& notes = face.snares->notes;
    return !Shown(*notes[0]).contains("noteStemExtended") &&
           Shown(*notes[0]).contains("noteEighthLeading") &&
           !Shown(*notes[2]).contains("noteStemExtended");
}

TEST(SnareStems, ReachTheKicksBeamLineOnlyWhenTheQuarterHasAKick) {
    const QuarterRow noKick{};
    // The kick sits on slot 3, where the snare has no stroke. The stems must still extend, since
    // the rule looks at the whole quarter and not at a shared slot.
    const QuarterRow kickOnFour{Z, Z, Z, NoteLength::sixteenthHalfTrailing};
    struct Case {
        SpinnerType kind;
        QuarterRow kick;
        bool extended;
    };
    const Case cases[] = {
        {SpinnerType::singleVoice, noKick, false}, {SpinnerType::singleVoice, kickOnFour, true},
        {SpinnerType::doubleVoice, noKick, false}, {SpinnerType::doubleVoice, kickOnFour, true},
        {SpinnerType::latin, noKick, false},       {SpinnerType::latin, kickOnFour, true},
        {SpinnerType::jazz, noKick, false},        {SpinnerType::jazz, kickOnFour, true},
    };
    platform::Engine engine;
    for (const Case& c : cases) {
        const QuarterData data = SnareEighths(c.kick);
        const std::string label = std::string(SpinnerTypeName(c.kind)) +
                                  (c.kick == noKick ? " without kick" : " with kick");
        // The rule is checked by itself first and then as drawn below, so a failure tells whether
        // the decision or the drawing is at fault.
        EXPECT_EQ(SnaresExtendedFor(c.kind, data), c.extended) << label;

        // A new face for each case keeps pieces switched on by an earlier case from leaking into
        // this one.
        SpinnerFaceSpinIt& face = testing::MakeSpinnerFace(engine.CreateObject("Holder"), c.kind);
        face.UpdatePreviewPanel(data);
        EXPECT_TRUE(c.extended ? SnareRowExtended(face) : SnareRowNormal(face)) << label;
        for (const auto& kick : face.kicks->notes) {
            EXPECT_FALSE(Shown(*kick).contains("noteStemExtended")) << "kicks never extend";
        }
        for (const auto& hihat : face.hihats->notes) {
            EXPECT_FALSE(Shown(*hihat).contains("noteStemExtended")) << "hi-hats never extend";
        }
    }
}

TEST(BeatRows, DrawEachRowFromItsListWithCrossesOnlyOnTheHiHat) {
    platform::Engine engine;
    SpinnerFaceSpinIt& face =
        testing::MakeSpinnerFace(engine.CreateObject("Holder"), SpinnerType::singleVoice);
    QuarterData data;
    // The hi-hat voice fills the quarter with a sixteenth rest on slot 0 and a dotted eighth from
    // slot 1: 1 + 3 = 4 sixteenths.
    data.hihats = {Z, NoteLength::threeSixteenthSingle, Z, Z};
    data.hihatRests = {NoteLength::sixteenth, Z, Z, Z};
    data.snare = {Z, Z, NoteLength::eighthSingle, Z};
    data.kick = {Z, Z, Z, NoteLength::sixteenthSingle};
    data.rest = {NoteLength::eighth, Z, Z, Z};
    face.UpdatePreviewPanel(data);
    EXPECT_TRUE(Shown(*face.hihats->notes[1]).contains("crossForward"));
    EXPECT_FALSE(Shown(*face.hihats->notes[1]).contains("noteHead"));
    EXPECT_TRUE(Shown(*face.snares->notes[2]).contains("noteHead"));
    EXPECT_TRUE(Shown(*face.kicks->notes[3]).contains("noteSixteenthTail"));
    EXPECT_TRUE(Shown(*face.snares->notes[2]).contains("noteStemExtended"))
        << "the kick strikes in this quarter";
    // A sixteenth rest is built from two pieces, the eighth rest plus an addition, while an eighth
    // rest shows the first piece alone. Comparing whole sets also catches a piece left on by
    // mistake.
    EXPECT_EQ(Shown(*face.hihatRests->rests[0]),
              (std::set<std::string>{"eighthRest", "sixteenthRest"}));
    EXPECT_EQ(Shown(*face.rests->rests[0]), (std::set<std::string>{"eighthRest"}));
    EXPECT_TRUE(Shown(*face.rests->rests[1]).empty());
}

// The row of `drum` on `face`: one of ADDED_ROW_DRUMS.
const NoteGroup& AddedRow(const SpinnerFaceSpinIt& face, Drum drum) {
    // drumRows runs parallel to ADDED_ROW_DRUMS, so the position of the drum in the list is the
    // position of its row. A drum missing from the list ends in the throw, which fails the test.
    for (std::size_t i = 0; i < ADDED_ROW_DRUMS.size(); ++i) {
        if (ADDED_ROW_DRUMS[i] == drum) {
            return *face.drumRows[i];
        }
    }
    throw std::logic_error("no row");
}

TEST(BeatRows, EveryDrumDrawsItsOwnRowInItsVoicesRhythm) {
    // A jazz beat: ride on 1 and the "a", hi-hat foot on 1, a cross-stick on the "and",
    // floor tom on the "a"; the snare row stays empty beside the cross-stick.
    QuarterHits hits{};
    hits[DrumIndex(Drum::ride)] = {Hit::normal, Hit::none, Hit::none, Hit::normal};
    hits[DrumIndex(Drum::hihatFoot)] = {Hit::normal, Hit::none, Hit::none, Hit::none};
    hits[DrumIndex(Drum::crossStick)] = {Hit::none, Hit::none, Hit::normal, Hit::none};
    hits[DrumIndex(Drum::floorTom)] = {Hit::none, Hit::none, Hit::none, Hit::accent};
    platform::Engine engine;
    SpinnerFaceSpinIt& face =
        testing::MakeSpinnerFace(engine.CreateObject("Holder"), SpinnerType::jazz);
    face.UpdatePreviewPanel(QuarterFromHits(hits));
    // The ride strikes on slots 0 and 3, hence 0b1001. Its first note lasts until the second, 3
    // sixteenths, which is why the next line expects the dotted leading piece.
    EXPECT_EQ(OnsetsShown(AddedRow(face, Drum::ride)), 0b1001);
    EXPECT_TRUE(Shown(*AddedRow(face, Drum::ride).notes[0]).contains("noteThreeSixteenthLeading"));
    EXPECT_EQ(OnsetsShown(AddedRow(face, Drum::hihatFoot)), 0b0001);
    EXPECT_EQ(OnsetsShown(AddedRow(face, Drum::crossStick)), 0b0100);
    EXPECT_TRUE(Shown(*AddedRow(face, Drum::crossStick).notes[2]).contains("crossForward"));
    // The cross-stick has a row of its own and the ride does not borrow the hi-hat's, so these two
    // rows must stay blank.
    EXPECT_EQ(OnsetsShown(*face.snares), 0);
    EXPECT_EQ(OnsetsShown(*face.hihats), 0);
    const std::set<std::string> tom = Shown(*AddedRow(face, Drum::floorTom).notes[3]);
    EXPECT_TRUE(tom.contains("noteHead"));
    // There is no kick in this beat. The hi-hat foot counts as a foot stroke too, so the accent
    // and stem of the hand strokes in the lower voice take their extended forms.
    EXPECT_TRUE(tom.contains("accentExtended")) << "the foot extends the lower voice's stems";
    EXPECT_TRUE(Shown(*AddedRow(face, Drum::crossStick).notes[2]).contains("noteStemExtended"));
    EXPECT_EQ(OnsetsShown(AddedRow(face, Drum::crash)), 0);
}

TEST(BeatRows, MarkAccentsGhostsAndTheOpenHiHatAndTheClosedOneAfterIt) {
    // Hi-hat: accented open on 1, closed on the "e" (+), closed accent on the "and" (no +:
    // the one before it was closed), open on the "a". Snare: a ghost on the "e".
    QuarterHits hits{};
    // Open and closed strokes are separate drums in the hit table but share the one hi-hat row on
    // the face, which is why the marks have to tell them apart.
    hits[DrumIndex(Drum::hihatOpen)] = {Hit::accent, Hit::none, Hit::none, Hit::normal};
    hits[DrumIndex(Drum::hihat)] = {Hit::none, Hit::normal, Hit::accent, Hit::none};
    hits[DrumIndex(Drum::snare)] = {Hit::none, Hit::ghost, Hit::none, Hit::none};
    platform::Engine engine;
    SpinnerFaceSpinIt& face =
        testing::MakeSpinnerFace(engine.CreateObject("Holder"), SpinnerType::doubleVoice);
    face.UpdatePreviewPanel(QuarterFromHits(hits));
    // Keeps the names that contain "Mark" or begin with "accent" and drops heads, stems and flags,
    // so the sets below need not list the rhythm pieces.
    const auto marks = [&face](std::size_t slot) {
        std::set<std::string> shown;
        for (const std::string& piece : Shown(*face.hihats->notes[slot])) {
            if (piece.find("Mark") != std::string::npos || piece.starts_with("accent")) {
                shown.insert(piece);
            }
        }
        return shown;
    };
    // An accent and an open mark on the same note would collide, so the open mark appears in its
    // higher form here and in its plain form on slot 3, which has no accent.
    EXPECT_EQ(marks(0), (std::set<std::string>{"accent", "openMarkAboveAccent"}));
    EXPECT_EQ(marks(1), (std::set<std::string>{"closedMark"}));
    EXPECT_EQ(marks(2), (std::set<std::string>{"accent"}));
    EXPECT_EQ(marks(3), (std::set<std::string>{"openMark"}));
    EXPECT_TRUE(Shown(*face.snares->notes[1]).contains("ghostParentheses"));
    EXPECT_FALSE(Shown(*face.snares->notes[1]).contains("accent"));
}

TEST(BeatRows, AnAddedDrumOfATripletBeatTakesItsVoicesTripletCodes) {
    // The shuffle's ride: a triplet quarter and eighth; the foot alone on the second third.
    QuarterHits hits{};
    // In a triplet beat slots 0 to 2 are the thirds and slot 3 stays unused. The ride's first note
    // lasts two thirds and is written as a quarter, and the last third is an eighth: 2 + 1 = 3
    // thirds.
    hits[DrumIndex(Drum::ride)] = {Hit::normal, Hit::none, Hit::normal, Hit::none};
    hits[DrumIndex(Drum::hihatFoot)] = {Hit::none, Hit::normal, Hit::none, Hit::none};
    const QuarterData beat = QuarterFromHits(hits, BeatGrid::triplets);
    EXPECT_EQ(DrumRowCodes(beat, Drum::ride),
              (QuarterRow{NoteLength::quarter, Z, NoteLength::eighthSingle, Z}));
    // The foot enters on the second third and lasts to the end, so it is a written quarter too.
    // The eighth rest checked next fills the third before it.
    EXPECT_EQ(DrumRowCodes(beat, Drum::hihatFoot), (QuarterRow{Z, NoteLength::quarter, Z, Z}));
    EXPECT_EQ(beat.rest[0], NoteLength::eighth) << "the foot's voice rests a triplet eighth";
}

// A quarter of hi-hat strokes: "x" closed, "o" open, "f" the foot, "-" none.
QuarterData HihatQuarter(std::string_view strokes) {
    QuarterHits hits{};
    // The position in the text is the slot, so the text may not be longer than a hit row.
    // Characters other than "o", "f" and "-" count as closed strokes.
    for (std::size_t slot = 0; slot < strokes.size(); ++slot) {
        const Drum drum = strokes[slot] == 'o'   ? Drum::hihatOpen
                          : strokes[slot] == 'f' ? Drum::hihatFoot
                                                 : Drum::hihat;
        if (strokes[slot] != '-') {
            hits[DrumIndex(drum)][slot] = Hit::normal;
        }
    }
    return QuarterFromHits(hits);
}

// The pluses are compared as an ordered list, so they have to be written by quarter first and then
// by slot, as the test collects them.
struct ClosedAfterOpenCase {
    std::string name;
    std::array<std::string_view, QUARTERS_PER_BAR> bar;
    std::vector<std::string> pluses; // "quarter:slot" of each "+"
};

// gtest finds this by argument type and prints the four quarters of the bar when a case fails.
void PrintTo(const ClosedAfterOpenCase& c, std::ostream* out) {
    *out << c.bar[0] << ' ' << c.bar[1] << ' ' << c.bar[2] << ' ' << c.bar[3];
}

class ClosedAfterOpen : public ::testing::TestWithParam<ClosedAfterOpenCase> {};

// Where the bar is drawn whole, a closed stroke whose hi-hat stroke before it (in the bar,
// going round) was open gets "+", across quarters as within one.
TEST_P(ClosedAfterOpen, MarksEveryClosedStrokeRightAfterAnOpenOne) {
    const ClosedAfterOpenCase& c = GetParam();
    // The pointers below refer into this array, so it must stay in place until HihatsIntoQuarters
    // has read them.
    std::array<QuarterData, QUARTERS_PER_BAR> beats;
    std::array<const QuarterData*, QUARTERS_PER_BAR> pointers{};
    for (std::size_t quarter = 0; quarter < beats.size(); ++quarter) {
        beats[quarter] = HihatQuarter(c.bar[quarter]);
        pointers[quarter] = &beats[quarter];
    }
    // A quarter alone cannot know what came before its first stroke. This gives for each quarter
    // the state of the last hi-hat stroke before it, with the first quarter looking back at the
    // end of the bar.
    const std::array<HihatBefore, QUARTERS_PER_BAR> into = HihatsIntoQuarters(pointers);
    std::vector<std::string> pluses;
    for (std::size_t quarter = 0; quarter < beats.size(); ++quarter) {
        // Passing the state in lets the first stroke of the quarter be judged by the same rule as
        // the later ones, which look back inside the quarter.
        const auto marks = DrumRowMarks(beats[quarter], Drum::hihat, into[quarter]);
        for (std::size_t slot = 0; slot < marks.size(); ++slot) {
            if (marks[slot].closed) {
                pluses.push_back(std::to_string(quarter) + ":" + std::to_string(slot));
            }
        }
    }
    EXPECT_EQ(pluses, c.pluses);
}

// In RestsBetween the open stroke at 0:3 carries over the empty second quarter, so the closed one
// at 2:2 gets the plus, and 3:0 gets none because it follows a closed stroke. In FootClosesIt the
// foot at 2:0 has already shut the hi-hat, so 2:2 stays plain. In RoundTheBar the open stroke at
// 3:2 marks 0:0.
INSTANTIATE_TEST_SUITE_P(
    BeatRows, ClosedAfterOpen,
    ::testing::Values(
        ClosedAfterOpenCase{"WithinAQuarter", {"o-x-", "x-x-", "x-x-", "x-x-"}, {"0:2"}},
        ClosedAfterOpenCase{
            "OpenOnTheLastOffbeat", {"x-o-", "x-x-", "x-o-", "x-x-"}, {"1:0", "3:0"}},
        ClosedAfterOpenCase{"RestsBetween", {"---o", "----", "--x-", "x---"}, {"2:2"}},
        ClosedAfterOpenCase{"RoundTheBar", {"x-x-", "x-x-", "x-x-", "x-o-"}, {"0:0"}},
        ClosedAfterOpenCase{"FootClosesIt", {"x-x-", "o---", "f-x-", "x-x-"}, {}},
        ClosedAfterOpenCase{"OnlyOpenStrokes", {"o---", "o---", "o---", "o---"}, {}},
        ClosedAfterOpenCase{"NoHiHat", {"----", "----", "----", "----"}, {}},
        ClosedAfterOpenCase{"EveryOtherQuarter", {"o---", "x---", "o---", "x---"}, {"1:0", "3:0"}}),
    [](const ::testing::TestParamInfo<ClosedAfterOpenCase>& param) { return param.param.name; });

TEST(PlayFace, DrawsThePlusOnAClosedStrokeAfterAnOpenOneInTheQuarterBefore) {
    platform::Engine engine;
    PlayFaceController& face =
        testing::MakePlayFace(engine.CreateObject("Holder"), SpinnerType::doubleVoice);
    // Must be set before UpdateBeat, which draws the marks from it.
    face.hihatBefore = HihatBefore::open;
    face.UpdateBeat(HihatQuarter("x-x-"));
    EXPECT_TRUE(Shown(*face.hihats->notes[0]).contains("closedMark"));
    // Slot 2 follows the closed stroke on slot 0 of the same quarter, so the state carried in no
    // longer matters there.
    EXPECT_FALSE(Shown(*face.hihats->notes[2]).contains("closedMark"));
    face.hihatBefore = HihatBefore::closed;
    face.UpdateBeat(HihatQuarter("x-x-"));
    // The same beat is drawn again with another state before it, so this also shows that a redraw
    // takes an old plus away.
    EXPECT_FALSE(Shown(*face.hihats->notes[0]).contains("closedMark"));
}

TEST(PlayFace, LightsASlotWhoseOnlyStrokeIsAnAddedDrum) {
    QuarterHits hits{};
    hits[DrumIndex(Drum::ride)] = {Hit::normal, Hit::none, Hit::none, Hit::none};
    // Slot 2 has the foot and nothing else. A check limited to the hi-hat, snare and kick rows
    // would miss it and leave the slot dark.
    hits[DrumIndex(Drum::hihatFoot)] = {Hit::none, Hit::none, Hit::normal, Hit::none};
    platform::Engine engine;
    PlayFaceController& face =
        testing::MakePlayFace(engine.CreateObject("Holder"), SpinnerType::jazz);
    face.UpdateBeat(QuarterFromHits(hits));
    EXPECT_TRUE(face.HasStroke(0));
    EXPECT_FALSE(face.HasStroke(1));
    EXPECT_TRUE(face.HasStroke(2)) << "the hi-hat foot alone";
}

TEST(NoteGroup, ShorterListsLeaveTheRestAndLongerOnesAreLogged) {
    platform::Engine engine;
    PlayFaceController& face =
        testing::MakePlayFace(engine.CreateObject("Holder"), SpinnerType::singleVoice);
    NoteGroup& row = *face.snares;
    const NoteLength all[] = {NoteLength::quarter, NoteLength::quarter, NoteLength::quarter,
                              NoteLength::quarter};
    row.UpdateNotes(all, false, false);
    const NoteLength two[] = {Z, Z};
    row.UpdateNotes(two, false, false);
    // Two zero codes clear slots 0 and 1. Slots 2 and 3 are beyond the end of the list and keep
    // their quarters, hence 0b1100.
    EXPECT_EQ(OnsetsShown(row), 0b1100);

    LogCapture capture;
    // The real note stands at index 4, past the last glyph. The four zeros before it are still
    // applied, so the row ends up empty, and the surplus code is reported.
    const NoteLength five[] = {Z, Z, Z, Z, NoteLength::quarter};
    row.UpdateNotes(five, false, false);
    EXPECT_EQ(OnsetsShown(row), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "5 codes for 4 glyphs"));
    row.FlashNote(4);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no glyph [4] to flash"));
}

// Members are built in order, so the hub has to be declared before the face that is created under
// its root.
class SpinnerFaceTest : public ::testing::Test {
protected:
    testing::HubFixture hub;
    SpinnerFaceSpinIt& face = testing::MakeSpinnerFace(hub.Root(), SpinnerType::singleVoice);

    std::string Number() const { return face.numberText->Text(); }
};

TEST_F(SpinnerFaceTest, RowOneShowsTheTextOneAndElementZero) {
    face.isOdd = false;
    face.UpdateNumber(1);
    EXPECT_EQ(Number(), "1");
    // Row numbers start at 1, so row 1 reads element 0. Element n of the lists carries the hi-hat
    // mask n + 1, which makes the mask shown equal to the row number.
    EXPECT_EQ(OnsetsShown(*face.hihats), 1) << "even beat 0 has the hi-hat onsets 0b0001";
    EXPECT_EQ(OnsetsShown(*face.snares), 0);
}

TEST_F(SpinnerFaceTest, TheValueOfARowPicksItsBeatFromTheListOfItsParity) {
    face.isOdd = true; // the default of the face base
    face.ShowValue(6);
    EXPECT_EQ(Number(), "6");
    EXPECT_EQ(OnsetsShown(*face.hihats), 6);
    EXPECT_EQ(OnsetsShown(*face.snares), 1) << "odd beats have the snare on slot 0";
}

TEST_F(SpinnerFaceTest, ARowOutsideTheListIsLoggedAndKeepsTheBeat) {
    face.isOdd = false;
    face.UpdateNumber(3);
    LogCapture capture;
    // Row 9 becomes index 8, one past the end, and row 0 becomes index -1. Both are logged, and
    // the hi-hat keeps mask 3 from the valid row 3.
    face.UpdateNumber(9);
    face.UpdateNumber(0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "beat [8] is outside the 8 even beats"));
    EXPECT_EQ(OnsetsShown(*face.hihats), 3);
}

TEST_F(SpinnerFaceTest, APreviewPanelShowsOneAndNoPlate) {
    QuarterData data;
    data.hihats = {NoteLength::quarter, Z, Z, Z};
    // Puts another number on the face first, so the "1" expected below must come from the preview
    // call and not from a fresh face.
    face.UpdateNumber(5);
    face.UpdatePreviewPanel(data);
    EXPECT_EQ(Number(), "1");
    EXPECT_FALSE(face.background->Enabled());
    EXPECT_EQ(OnsetsShown(*face.hihats), 1);
}

TEST(SpinnerFaceWithoutHub, LogsAndDrawsNothing) {
    platform::Engine engine;
    SpinnerFaceSpinIt& face =
        testing::MakeSpinnerFace(engine.CreateObject("Holder"), SpinnerType::singleVoice);
    LogCapture capture;
    face.UpdateNumber(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no current variation"));
    // The number is written even though no beat can be found for it; just the rows stay blank.
    EXPECT_EQ(face.numberText->Text(), "1");
    EXPECT_EQ(OnsetsShown(*face.hihats), 0);
}

TEST(SpinnerFaceWithoutRows, LogsTheMissingRows) {
    platform::Engine engine;
    // Adding the component directly, without the helper that builds a face, leaves its row
    // references unset.
    auto& face = engine.CreateObject("Bare").AddComponent<SpinnerFaceSpinIt>();
    LogCapture capture;
    face.UpdatePreviewPanel(QuarterData{});
    // The quarter is empty, so a missing row is reported whether or not there is something to draw
    // in it.
    EXPECT_EQ(capture.Count(LogLevel::Error), 5u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Beat face 'Bare' has no hi-hat row"));
}

class PlayFaceTest : public ::testing::Test {
protected:
    testing::HubFixture hub;
    PlayFaceController& face = testing::MakePlayFace(hub.Root(), SpinnerType::singleVoice);
};

TEST_F(PlayFaceTest, IndexZeroShowsElementZeroOfItsList) {
    face.isOdd = false;
    face.UpdateNumber(0);
    EXPECT_EQ(OnsetsShown(*face.hihats), 1);
    face.isOdd = true;
    // The play face counts from zero, unlike the spinner face: 7 is element 7, whose hi-hat mask
    // is 8.
    face.UpdateNumber(7);
    EXPECT_EQ(OnsetsShown(*face.hihats), 8);
    EXPECT_EQ(OnsetsShown(*face.snares), 1);
}

// The slot lights up behind its notes; the glyphs themselves are not flashed, so their ink
// stays dark. A slot of rests stays dark too.
TEST_F(PlayFaceTest, FlashNotesLightsASlotWithAStrokeAndLeavesTheInkAlone) {
    face.isOdd = true;
    face.UpdateNumber(4); // odd beat 5: hi-hat on slots 0 and 2, a snare on slot 0
    // The four slots are flashed before any is checked, so a flash that reached a wrong slot would
    // still show up below.
    for (int slot = 0; slot < 4; ++slot) {
        face.FlashNotes(slot);
    }
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(face.slotLights[static_cast<std::size_t>(slot)]->LastTrigger(),
                  slot % 2 == 0 ? "Flash" : "")
            << "slot " << slot;
        // The light belongs to the slot, so the notes' own animators must not have received a
        // trigger.
        for (const platform::Ref<NoteGroup>& row : {face.hihats, face.snares, face.kicks}) {
            EXPECT_EQ(row->notes[static_cast<std::size_t>(slot)]->animator->LastTrigger(), "")
                << row->Object().Name() << " slot " << slot;
        }
    }
}

TEST_F(PlayFaceTest, ASlotOutsideTheBeatIsLogged) {
    face.UpdateNumber(0);
    platform::LogCapture capture;
    // 4 and -1 lie directly beyond the two ends of the valid range, which makes them the values
    // that a bound off by one would let through.
    face.FlashNotes(4);
    face.FlashNotes(-1);
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "slot [4] is outside 0..3"));
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "slot [-1] is outside 0..3"));
}

} // namespace
} // namespace tamboro
