/*
 * Checks which pieces a note glyph shows for every length code, with and without an extended stem
 * and as hi-hat or normal note. ArtOf holds the pieces peculiar to a code, Expected builds the
 * full set from them, and EveryCall lists the inputs that the tests pass to UpdateNote before
 * comparing with Shown. Further tests pin single cases with literal sets and cover the dotted
 * codes, the flash and missing parts. UpdateNote is called repeatedly on one glyph, so hiding old
 * pieces matters as much as showing new ones.
 */
#include "app/notation/note_object.h"
#include "notation_test_support.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using testing::MakeNote;
using testing::Shown;
using Pieces = std::set<std::string>;

// The pieces of each code as the notation rules give them: beam pieces (named without the
// "Extended" suffix), flags (never on an extended note) and whether the note is dotted.
struct CodeArt {
    std::vector<std::string> beams;
    std::vector<std::string> flags;
    // Initialisers that give only the two lists leave this false.
    bool dotted = false;
};

// Codes without a case of their own, such as quarter and threeQuarter, have no beam, flag or dot
// and get an empty CodeArt. Stem and head are not listed because Expected adds them to every code
// except zero.
CodeArt ArtOf(NoteLength code) {
    switch (code) {
    case NoteLength::eighthSingle:
        return {{}, {"noteEighthTail"}};
    case NoteLength::eighthLeading:
        return {{"noteEighthLeading"}, {}};
    case NoteLength::eighthHalfTrailing:
        return {{"noteEighthHalfTrailing"}, {}};
    // The sixteenth flag is drawn in addition to the eighth flag, not in place of it.
    case NoteLength::sixteenthSingle:
        return {{}, {"noteEighthTail", "noteSixteenthTail"}};
    // The second beam is a piece of its own, which sixteenthLeading and sixteenthHalfLeading
    // share.
    case NoteLength::sixteenthLeading:
        return {{"noteSixteenthLeading", "noteSixteenthSecondLeading"}, {}};
    case NoteLength::sixteenthHalfLeading:
        return {{"noteSixteenthHalfLeading", "noteSixteenthSecondLeading"}, {}};
    case NoteLength::sixteenthHalfTrailing:
        return {{"noteSixteenthHalfTrailing"}, {}};
    // These three differ in code but look alike: a dot, with no beam or flag of their own.
    case NoteLength::threeSixteenth:
    case NoteLength::threeSixteenthTrailing:
    case NoteLength::threeSixteenthHalfTrailing:
        return {{}, {}, true};
    case NoteLength::threeSixteenthLeading:
        return {{"noteThreeSixteenthLeading"}, {}, true};
    case NoteLength::threeSixteenthSingle:
        return {{}, {"noteEighthTail"}, true};
    default:
        return {};
    }
}

// Zero is settled first because it overrides both arguments. As an example, eighthLeading,
// extended, as a hi-hat gives noteStem, crossForward, crossBack, noteStemExtended and
// noteEighthLeadingExtended.
Pieces Expected(NoteLength code, bool extended, bool hihat) {
    if (code == NoteLength::zero) {
        return {};
    }
    Pieces shown = {"noteStem"};
    if (hihat) {
        shown.insert({"crossForward", "crossBack"});
    } else {
        shown.insert("noteHead");
    }
    // The extension is added to the normal stem rather than swapped for it. A quarter is the
    // exception and keeps its plain stem.
    if (extended && code != NoteLength::quarter) {
        shown.insert("noteStemExtended");
    }
    const CodeArt art = ArtOf(code);
    if (art.dotted) {
        shown.insert("noteDot");
    }
    for (const std::string& beam : art.beams) {
        // Beams are swapped, unlike the stem: only one of the two variants may be shown. Every
        // beam named in ArtOf therefore needs a twin with the "Extended" suffix among the pieces
        // of MakeNote.
        shown.insert(extended ? beam + "Extended" : beam);
    }
    if (!extended) {
        shown.insert(art.flags.begin(), art.flags.end());
    }
    return shown;
}

struct Call {
    NoteLength code;
    bool extended;
    bool hihat;
};

// The cast relies on the codes running without a gap from 0 to 16. With four combinations of the
// two flags that makes 17 * 4 = 68 calls.
std::vector<Call> EveryCall() {
    std::vector<Call> calls;
    for (int code = 0; code < testing::kCodeCount; ++code) {
        for (const bool extended : {false, true}) {
            for (const bool hihat : {false, true}) {
                calls.push_back({static_cast<NoteLength>(code), extended, hihat});
            }
        }
    }
    return calls;
}

// Gives text such as "code 5 extended hi-hat", so a failure inside the loops names the input that
// caused it.
std::string Describe(const Call& call) {
    return "code " + std::to_string(static_cast<int>(call.code)) +
           (call.extended ? " extended" : "") + (call.hihat ? " hi-hat" : "");
}

class NoteObjectTest : public ::testing::Test {
protected:
    platform::Engine engine;
    // Built from engine, so engine has to be declared first; members are initialised in the order
    // of declaration.
    NoteObject& note = MakeNote(engine.CreateObject("Row"));
};

TEST_F(NoteObjectTest, EveryCodeShowsThePiecesOfItsTable) {
    for (const Call& call : EveryCall()) {
        note.UpdateNote(call.code, call.extended, call.hihat);
        EXPECT_EQ(Shown(note), Expected(call.code, call.extended, call.hihat)) << Describe(call);
    }
}

// Walks all ordered pairs, 68 * 68 = 4624, including a call repeated after itself. ASSERT stops at
// the first mismatch, since a single leftover piece would otherwise fail a long run of pairs.
TEST_F(NoteObjectTest, ACodeAfterAnyOtherLeavesNothingOfTheEarlierOneBehind) {
    for (const Call& before : EveryCall()) {
        for (const Call& after : EveryCall()) {
            note.UpdateNote(before.code, before.extended, before.hihat);
            note.UpdateNote(after.code, after.extended, after.hihat);
            ASSERT_EQ(Shown(note), Expected(after.code, after.extended, after.hihat))
                << Describe(after) << " after " << Describe(before);
        }
    }
}

TEST_F(NoteObjectTest, ZeroHidesEveryPiece) {
    note.UpdateNote(NoteLength::sixteenthSingle, false, false);
    // Both flags are true, yet neither the extended stem nor the crosses may appear. The call
    // before it makes sure there are pieces to hide.
    note.UpdateNote(NoteLength::zero, true, true);
    EXPECT_TRUE(Shown(note).empty());
}

TEST_F(NoteObjectTest, AnExtendedQuarterKeepsItsOwnStemOnly) {
    note.UpdateNote(NoteLength::quarter, true, false);
    EXPECT_EQ(Shown(note), (Pieces{"noteHead", "noteStem"}));
}

TEST_F(NoteObjectTest, ASingleSixteenthHasTwoFlagsUnlessExtended) {
    note.UpdateNote(NoteLength::sixteenthSingle, false, false);
    EXPECT_EQ(Shown(note), (Pieces{"noteHead", "noteStem", "noteEighthTail", "noteSixteenthTail"}));
    // The same code now loses both flags and gains the stem extension, so the second set also
    // shows that the flags were switched off again.
    note.UpdateNote(NoteLength::sixteenthSingle, true, false);
    EXPECT_EQ(Shown(note), (Pieces{"noteHead", "noteStem", "noteStemExtended"}));
}

TEST_F(NoteObjectTest, ExtendedAndNormalBeamsSwap) {
    note.UpdateNote(NoteLength::eighthLeading, true, false);
    EXPECT_TRUE(Shown(note).contains("noteEighthLeadingExtended"));
    EXPECT_FALSE(Shown(note).contains("noteEighthLeading"));
    note.UpdateNote(NoteLength::eighthLeading, false, false);
    EXPECT_FALSE(Shown(note).contains("noteEighthLeadingExtended"));
    EXPECT_TRUE(Shown(note).contains("noteEighthLeading"));
}

TEST_F(NoteObjectTest, AHiHatNoteShowsCrossesInsteadOfTheHead) {
    note.UpdateNote(NoteLength::threeSixteenthLeading, false, true);
    EXPECT_EQ(Shown(note), (Pieces{"crossForward", "crossBack", "noteStem", "noteDot",
                                   "noteThreeSixteenthLeading"}));
}

// For notes this code is not dotted, whereas the rest glyph shows a dot for the same code.
TEST_F(NoteObjectTest, AThreeQuarterNoteHasAStemAndNoDot) {
    note.UpdateNote(NoteLength::threeQuarter, false, false);
    EXPECT_EQ(Shown(note), (Pieces{"noteHead", "noteStem"}));
}

TEST_F(NoteObjectTest, CodeFiveAfterSixteenLeavesNoFlagAndNoDot) {
    note.UpdateNote(NoteLength::threeSixteenthSingle, false, false);
    // The flag and the dot must be up before the next call; without these two checks the final
    // comparison could pass without anything having been hidden.
    ASSERT_TRUE(Shown(note).contains("noteEighthTail"));
    ASSERT_TRUE(Shown(note).contains("noteDot"));
    note.UpdateNote(NoteLength::eighthHalfTrailing, false, false);
    EXPECT_EQ(Shown(note), (Pieces{"noteHead", "noteStem", "noteEighthHalfTrailing"}));
}

TEST_F(NoteObjectTest, DottedCodesAreElevenToFourteenAndSixteen) {
    for (int code = 0; code < testing::kCodeCount; ++code) {
        // Code 15 lies between dotted codes without being one. The five codes left match the five
        // that ArtOf marks as dotted.
        const bool dotted = (code >= 11 && code <= 14) || code == 16;
        EXPECT_EQ(NoteObject::IsDotted(static_cast<NoteLength>(code)), dotted) << code;
    }
}

// Includes zero, where every piece is hidden: the animator belongs to the glyph and not to a
// piece, so it can still play.
TEST_F(NoteObjectTest, FlashFiresTheTriggerWhateverTheGlyphShows) {
    for (const NoteLength code : {NoteLength::zero, NoteLength::quarter, NoteLength::sixteenth}) {
        note.UpdateNote(code, false, false);
        note.animator->Advance(1.0f); // let the previous flash end
        // Nothing may be playing at this point, or the clip seen after FlashNote could be left
        // over from the previous round.
        ASSERT_FALSE(note.animator->IsPlaying());
        note.FlashNote();
        EXPECT_EQ(note.animator->LastTrigger(), "Flash");
        EXPECT_EQ(note.animator->PlayingClip(), "Flash") << static_cast<int>(code);
    }
}

TEST_F(NoteObjectTest, AGlyphWithoutAnimatorLogsInsteadOfFlashing) {
    // An empty reference is a case FlashNote has to handle: it logs an error and returns without
    // touching the animator.
    note.animator = {};
    platform::LogCapture capture;
    note.FlashNote();
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "has no animator"));
}

TEST_F(NoteObjectTest, PiecesTheTemplateLeftOutAreSkipped) {
    note.Object().GetEngine().Destroy(*note.noteDot);
    // Destroy takes effect with the tick, after which the reference to the dot reads false.
    note.Object().GetEngine().Tick(1.0 / 60.0);
    ASSERT_FALSE(note.noteDot);
    // threeSixteenth is a dotted code, so this call would switch on the piece that is gone. It has
    // to pass over it and still show the head and stem.
    note.UpdateNote(NoteLength::threeSixteenth, false, false);
    EXPECT_EQ(Shown(note), (Pieces{"noteHead", "noteStem"}));
}

} // namespace
} // namespace tamboro
