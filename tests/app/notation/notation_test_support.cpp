/*
 * Builds note and rest glyphs, whole faces and a settings hub out of plain scene objects, and
 * reads back which pieces a glyph has switched on. Glyphs are collected into rows and rows are
 * attached to a face; the reading side then walks a glyph's direct children and reports the active
 * ones by name, so tests compare names or slot masks and need no rendering. The catalogue is
 * written as JSON text and goes through the app's own loader. The hub fixture puts it behind a
 * live engine and selects its one variation.
 */
#include "notation_test_support.h"

#include "app/notation/note_group.h"
#include "app/notation/rest_group.h"
#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "platform/prefs.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace tamboro::testing {
namespace {

// Every piece starts hidden, so a piece that later counts as shown was switched on by the code
// under test.
platform::Ref<platform::SceneObject> Piece(platform::SceneObject& glyph, const char* name) {
    platform::SceneObject& piece = glyph.CreateChild(name);
    piece.SetActive(false);
    return piece.Self();
}

// Looks one level deep and reads each child's own active flag, so a glyph under a hidden row or
// face still reports its pieces. Two children with one name would merge into a single entry, so
// piece names have to differ within a glyph.
std::set<std::string> ShownChildren(const platform::SceneObject& glyph) {
    std::set<std::string> shown;
    for (const auto& child : glyph.Children()) {
        if (child->ActiveSelf()) {
            shown.insert(child->Name());
        }
    }
    return shown;
}

// Serves both face types by touching only members they have in common. Each row becomes a child of
// the face's root and carries its own group component.
template <typename Face>
void AddRows(Face& face, platform::SceneObject& root, SpinnerType kind) {
    face.spinnerType = kind;
    const auto noteRow = [&root](const char* name) {
        platform::SceneObject& row = root.CreateChild(name);
        auto& group = row.AddComponent<NoteGroup>();
        // The push order makes index i slot i, which OnsetsShown later turns into bit i.
        for (int i = 0; i < 4; ++i) {
            group.notes.push_back(MakeNote(row).SelfRef<NoteObject>());
        }
        return group.SelfRef<NoteGroup>();
    };
    const auto restRow = [&root](const char* name) {
        platform::SceneObject& row = root.CreateChild(name);
        auto& group = row.AddComponent<RestGroup>();
        for (int i = 0; i < 4; ++i) {
            group.rests.push_back(MakeRest(row).SelfRef<RestObject>());
        }
        return group.SelfRef<RestGroup>();
    };
    face.hihats = noteRow("Hihats");
    face.snares = noteRow("Snares");
    face.kicks = noteRow("Kicks");
    face.rests = restRow("Rests");
    face.hihatRests = restRow("HihatRests");
    // Entry i of drumRows belongs to entry i of ADDED_ROW_DRUMS, so drumRows needs at least as
    // many entries as that list. The name is passed on as a C string, which relies on it ending in
    // a null character.
    for (std::size_t i = 0; i < ADDED_ROW_DRUMS.size(); ++i) {
        face.drumRows[i] = noteRow(DrumName(ADDED_ROW_DRUMS[i]).data());
    }
}

// Writes one beat as JSON with four characters per drum, lowest bit first: mask 6 gives "-xx-" and
// mask 8 gives "---x". Bits above the fourth are dropped, and the "bd" line stays silent.
std::string Beat(int hihatMask, bool snare) {
    std::string hh;
    for (int slot = 0; slot < 4; ++slot) {
        hh += (hihatMask >> slot) & 1 ? 'x' : '-';
    }
    return R"({"hh": ")" + hh + R"(", "sn": ")" + (snare ? "x---" : "----") + R"(", "bd": "----"})";
}

} // namespace

// Each field points at a child of the same name, so a test can name the field as a string and
// compare it with what Shown returns. A misspelt name here would make such a comparison fail
// although the glyph is right.
NoteObject& MakeNote(platform::SceneObject& parent) {
    platform::SceneObject& glyph = parent.CreateChild("Note");
    auto& note = glyph.AddComponent<NoteObject>();
    note.noteHead = Piece(glyph, "noteHead");
    note.noteDot = Piece(glyph, "noteDot");
    note.crossForward = Piece(glyph, "crossForward");
    note.crossBack = Piece(glyph, "crossBack");
    note.noteStem = Piece(glyph, "noteStem");
    note.noteStemExtended = Piece(glyph, "noteStemExtended");
    note.noteEighthLeading = Piece(glyph, "noteEighthLeading");
    note.noteEighthHalfTrailing = Piece(glyph, "noteEighthHalfTrailing");
    note.noteSixteenthLeading = Piece(glyph, "noteSixteenthLeading");
    note.noteSixteenthSecondLeading = Piece(glyph, "noteSixteenthSecondLeading");
    note.noteSixteenthHalfLeading = Piece(glyph, "noteSixteenthHalfLeading");
    note.noteSixteenthHalfTrailing = Piece(glyph, "noteSixteenthHalfTrailing");
    note.noteThreeSixteenthLeading = Piece(glyph, "noteThreeSixteenthLeading");
    note.noteEighthLeadingExtended = Piece(glyph, "noteEighthLeadingExtended");
    note.noteEighthHalfTrailingExtended = Piece(glyph, "noteEighthHalfTrailingExtended");
    note.noteSixteenthLeadingExtended = Piece(glyph, "noteSixteenthLeadingExtended");
    note.noteSixteenthSecondLeadingExtended = Piece(glyph, "noteSixteenthSecondLeadingExtended");
    note.noteSixteenthHalfLeadingExtended = Piece(glyph, "noteSixteenthHalfLeadingExtended");
    note.noteSixteenthHalfTrailingExtended = Piece(glyph, "noteSixteenthHalfTrailingExtended");
    note.noteThreeSixteenthLeadingExtended = Piece(glyph, "noteThreeSixteenthLeadingExtended");
    note.accent = Piece(glyph, "accent");
    note.accentExtended = Piece(glyph, "accentExtended");
    note.ghostParentheses = Piece(glyph, "ghostParentheses");
    note.openMark = Piece(glyph, "openMark");
    note.openMarkAboveAccent = Piece(glyph, "openMarkAboveAccent");
    note.closedMark = Piece(glyph, "closedMark");
    note.closedMarkAboveAccent = Piece(glyph, "closedMarkAboveAccent");
    note.noteEighthTail = Piece(glyph, "noteEighthTail");
    note.noteSixteenthTail = Piece(glyph, "noteSixteenthTail");
    auto& animator = glyph.AddComponent<platform::Animator>();
    // NoteControllerTest reads this animator's last trigger to prove that the glyph itself was not
    // flashed.
    animator.AddClip({"Flash", 0.25f, false, {}});
    note.animator = animator.SelfRef<platform::Animator>();
    return note;
}

RestObject& MakeRest(platform::SceneObject& parent) {
    platform::SceneObject& glyph = parent.CreateChild("Rest");
    auto& rest = glyph.AddComponent<RestObject>();
    rest.sixteenthRest = Piece(glyph, "sixteenthRest");
    rest.eighthRest = Piece(glyph, "eighthRest");
    rest.quarterRest = Piece(glyph, "quarterRest");
    rest.noteDot = Piece(glyph, "noteDot");
    return rest;
}

std::set<std::string> Shown(const NoteObject& note) {
    return ShownChildren(note.Object());
}

std::set<std::string> Shown(const RestObject& rest) {
    return ShownChildren(rest.Object());
}

SpinnerFaceSpinIt& MakeSpinnerFace(platform::SceneObject& parent, SpinnerType kind) {
    platform::SceneObject& root = parent.CreateChild("Panel");
    auto& face = root.AddComponent<SpinnerFaceSpinIt>();
    AddRows(face, root, kind);
    face.numberText =
        root.CreateChild("Number").AddComponent<platform::TextMesh>().SelfRef<platform::TextMesh>();
    face.background = root.CreateChild("Plate")
                          .AddComponent<platform::MeshRenderer>()
                          .SelfRef<platform::MeshRenderer>();
    return face;
}

// In place of the spinner face's number and plate this face gets one light per slot, so a flash
// can be observed apart from the note glyphs.
PlayFaceController& MakePlayFace(platform::SceneObject& parent, SpinnerType kind) {
    platform::SceneObject& root = parent.CreateChild("PlayFace");
    auto& face = root.AddComponent<PlayFaceController>();
    AddRows(face, root, kind);
    // The lights share one object name, so they are told apart by their index in slotLights.
    for (std::size_t slot = 0; slot < face.slotLights.size(); ++slot) {
        auto& light = root.CreateChild("SlotLight").AddComponent<platform::Animator>();
        light.AddClip({"Flash", 0.15f, false, {}});
        face.slotLights[slot] = light.SelfRef<platform::Animator>();
    }
    return face;
}

// Builds the mask from what is visible and not from the beat data: if the glyphs of slots 0 and 1
// show a head, the result is 1 | 2 = 3. A glyph that shows only other pieces, such as a stem or a
// dot, does not count, and an empty row gives 0.
int OnsetsShown(const NoteGroup& row) {
    int mask = 0;
    for (std::size_t slot = 0; slot < row.notes.size(); ++slot) {
        const std::set<std::string> shown = Shown(*row.notes[slot]);
        if (shown.contains("noteHead") || shown.contains("crossForward")) {
            mask |= 1 << slot;
        }
    }
    return mask;
}

// The masks run from 1 to 8, so no beat lacks a hi-hat and no two beats of a list look alike; a
// wrong index therefore shows up as a wrong mask. Both lists use the same hi-hats, which leaves
// the snare to tell odd from even.
std::unique_ptr<SettingsData> TestCatalogue() {
    std::string even;
    std::string odd;
    for (int k = 0; k < 8; ++k) {
        // The comma goes in front of each beat but the first, because JSON allows none after the
        // last.
        even += (k ? "," : "") + Beat(k + 1, false);
        odd += (k ? "," : "") + Beat(k + 1, true);
    }
    const std::string text =
        R"({"packs": [{"sku": "P", "title": "Test", "variations": [{"sku": "SV", "name": "n",
        "face": "singleVoice", "bpm": 90, "sticking": true, "even": [)" +
        even + R"(], "odd": [)" + odd + "]}]}]}";
    CatalogueLoadResult result = LoadCatalogueText(text, "test");
    // A failed load marks the test as failed and prints the first fault, but the function still
    // returns whatever the result holds. ASSERT_TRUE would not compile here, since it returns
    // without a value.
    EXPECT_TRUE(result.Ok()) << (result.faults.empty() ? "" : result.faults[0]);
    return std::move(result.settings);
}

// The member catalogue_ is declared before engine_, so it is built first and destroyed last; the
// hub component keeps a raw pointer to it. The scene callback captures this, so the fixture must
// stay at one address while the engine can still load the scene.
HubFixture::HubFixture() {
    platform::Engine::Options options;
    options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    engine_ = std::make_unique<platform::Engine>(std::move(options));
    engine_->RegisterScene("Hub", [this](platform::Scene& scene) {
        platform::SceneObject& object = scene.CreateRoot("SettingsHub");
        auto& server = object.AddComponent<ServerController>();
        auto& hub = object.AddComponent<SettingsManager>();
        hub.settings = catalogue_.get();
        hub.serverController = server.SelfRef<ServerController>();
    });
    {
        const platform::LogCapture quiet; // the default variation is not in this catalogue
        // The scene is loaded inside the block so that the capture ends with it and later messages
        // are not swallowed.
        platform::Scene* scene = engine_->LoadSceneNow("Hub");
        root_ = &scene->CreateRoot("Test");
    }
    // This has to follow the load, because the hub component is created by the scene callback.
    SettingsManager::Instance()->UpdateCurrentVariation("SV");
}

} // namespace tamboro::testing
