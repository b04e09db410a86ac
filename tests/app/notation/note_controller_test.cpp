/*
 * Checks how a bar of four play faces is built from picker settings, rebuilt, and lit tick by
 * tick. The fixture registers a face template and gives the controller its anchors; each test then
 * calls UpdateNotes to create the faces and reads them through Face and Flashed. The expected
 * numbers follow from the test catalogue, where the pick alone decides the hi-hat mask. The last
 * tests cover calls made too early, ticks outside the bar and a template of the wrong type.
 */
#include "app/notation/note_controller.h"
#include "app/notation/note_group.h"
#include "notation_test_support.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace tamboro {
namespace {

using platform::LogCapture;
using platform::LogLevel;
using testing::OnsetsShown;

// The faces do not exist until a test calls UpdateNotes, because the constructor only prepares
// what that call needs.
class NoteControllerTest : public ::testing::Test {
protected:
    NoteControllerTest() {
        // The controller finds the template by this name, so it must match the face kind of
        // variation "SV". The callback builds the face under whichever parent it is handed.
        hub.Engine().Templates().Register(platform::Template<PlayFaceController>{
            "playface.singleVoice", [](platform::SceneObject& parent) -> PlayFaceController& {
                return testing::MakePlayFace(parent, SpinnerType::singleVoice);
            }});
        platform::SceneObject& bar = hub.Root().CreateChild("Bar");
        notation = &bar.AddComponent<NoteController>();
        // One anchor is made per panel, in order, since face i is expected under anchor i.
        for (int i = 0; i < NoteController::panelCount; ++i) {
            notation->noteControllerRoots.push_back(bar.CreateChild("Anchor").Self());
        }
    }

    // Dereferences the stored handle, so it may be used only after UpdateNotes has filled the
    // faces.
    PlayFaceController& Face(int quarter) {
        return *notation->playFaceControllers[static_cast<std::size_t>(quarter)];
    }
    // Which slots of the bar were lit, as "quarter:slot", and whether any glyph was
    // flashed itself (its ink must stay dark).
    std::vector<std::string> Flashed() {
        std::vector<std::string> flashed;
        for (int quarter = 0; quarter < 4; ++quarter) {
            PlayFaceController& face = Face(quarter);
            for (int slot = 0; slot < 4; ++slot) {
                if (face.slotLights[static_cast<std::size_t>(slot)]->LastTrigger() == "Flash") {
                    flashed.push_back(std::to_string(quarter) + ":" + std::to_string(slot));
                }
                for (const platform::Ref<NoteGroup>& row : {face.hihats, face.snares, face.kicks}) {
                    // Any trigger on a glyph counts here, not just "Flash", and adds an "ink"
                    // entry that no expected list contains.
                    if (!row->notes[static_cast<std::size_t>(slot)]
                             ->animator->LastTrigger()
                             .empty()) {
                        flashed.push_back("ink " + std::to_string(quarter) + ":" +
                                          row->Object().Name() + ":" + std::to_string(slot));
                    }
                }
            }
        }
        return flashed;
    }

    testing::HubFixture hub;
    NoteController* notation = nullptr;
};

// The picks 2, 0, 5 and 1 differ so that swapped quarters would be noticed. Pick 5 gives mask 6,
// which is slots 1 and 2.
TEST_F(NoteControllerTest, TheBarShowsEvenOddEvenOddAtTheSpinnerIndexes) {
    notation->UpdateNotes(PickerSettings(2, 0, 5, 1));
    // Beat k of either list has hi-hat onsets k + 1; odd beats add a snare on slot 0.
    const int hihats[] = {3, 1, 6, 2};
    for (int quarter = 0; quarter < 4; ++quarter) {
        EXPECT_EQ(Face(quarter).isOdd, quarter % 2 == 1) << quarter;
        EXPECT_EQ(OnsetsShown(*Face(quarter).hihats), hihats[quarter]) << quarter;
        EXPECT_EQ(OnsetsShown(*Face(quarter).snares), quarter % 2 == 1 ? 1 : 0) << quarter;
        const auto& anchor = notation->noteControllerRoots[static_cast<std::size_t>(quarter)];
        EXPECT_EQ(anchor->Children().front().get(), &Face(quarter).Object())
            << "face " << quarter << " sits under anchor " << quarter;
    }
}

TEST_F(NoteControllerTest, RebuildingThrowsTheOldFacesAway) {
    notation->UpdateNotes(PickerSettings(0, 0, 0, 0));
    // Holding a handle to the first face lets the test watch it go from hidden to destroyed.
    const platform::Ref<PlayFaceController> old = notation->playFaceControllers[0];
    notation->UpdateNotes(PickerSettings(1, 1, 1, 1));
    EXPECT_FALSE(old->Object().ActiveSelf()) << "an old face is hidden at once";
    hub.Engine().Tick(1.0 / 60.0);
    EXPECT_FALSE(old) << "and gone at the end of the frame";
    // Counted after the tick, because until then an anchor may still hold the hidden old face
    // beside the new one.
    for (const auto& anchor : notation->noteControllerRoots) {
        EXPECT_EQ(anchor->Children().size(), 1u);
    }
    // Pick 1 gives mask 2, where the first build would have shown mask 1.
    EXPECT_EQ(OnsetsShown(*Face(0).hihats), 2);
}

// Tick 9 is slot 1 of face 2, whose mask 6 has bit 1 set, so it lights; tick 8 is slot 0 of the
// same face and stays dark. Tick 4 strikes a hi-hat and a snare together but still gives one
// entry, since a light belongs to a slot and not to a drum.
TEST_F(NoteControllerTest, EachTickLightsItsSlotOfItsFaceWhenTheBeatStrikesThere) {
    // Tick t is slot t % 4 of face t / 4. Beat k of a list has hi-hats on the bits of k + 1
    // and odd beats a snare on slot 0, so the picks strike slots {0, 1}, {0}, {1, 2} and
    // {0, 1} of the four quarters.
    const std::vector<int> struck = {0, 1, 4, 9, 10, 12, 13};
    for (int tick = 0; tick < 16; ++tick) {
        // Rebuilding for each tick gives fresh animators, so a trigger left by the tick before
        // cannot show up in Flashed.
        notation->UpdateNotes(PickerSettings(2, 0, 5, 1));
        notation->FlashNoteAtTick(tick);
        const bool strikes = std::find(struck.begin(), struck.end(), tick) != struck.end();
        EXPECT_EQ(Flashed(), strikes ? std::vector<std::string>{std::to_string(tick / 4) + ":" +
                                                                std::to_string(tick % 4)}
                                     : std::vector<std::string>{})
            << "tick " << tick;
    }
}

TEST_F(NoteControllerTest, TicksOutsideTheBarOrBeforeTheFacesAreLogged) {
    LogCapture capture;
    // Tick 3 is inside the bar, so the error can only come from the faces not being there yet.
    notation->FlashNoteAtTick(3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "call UpdateNotes first"));
    notation->UpdateNotes(PickerSettings(0, 0, 0, 0));
    // 16 and -1 are the nearest values outside the range on either side.
    notation->FlashNoteAtTick(16);
    notation->FlashNoteAtTick(-1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "tick [16] is outside 0..15"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "tick [-1] is outside 0..15"));
    EXPECT_TRUE(Flashed().empty());
}

TEST_F(NoteControllerTest, AMissingTemplateIsLoggedWithItsName) {
    // The name is registered, but for another type of component.
    hub.Engine().Templates().Register(platform::Template<NoteGroup>{
        "playface.singleVoice", [](platform::SceneObject& parent) -> NoteGroup& {
            return parent.AddComponent<NoteGroup>();
        }});
    LogCapture capture;
    notation->UpdateNotes(PickerSettings(0, 0, 0, 0));
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "NO PLAY FACE TEMPLATE FOUND FOR NAME: playface.singleVoice"));
    // The handle stays empty after the failed lookup, so Face(0) must not be called in this test.
    EXPECT_FALSE(notation->playFaceControllers[0]);
}

} // namespace
} // namespace tamboro
