#pragma once

// Bare glyphs and faces for the notation tests: every piece is a plain named object, so a
// test sees exactly which pieces a glyph shows; and a settings hub over a small catalogue
// whose beats can be told apart by their hi-hat onsets.

#include "app/model/catalogue_loader.h"
#include "app/model/note_length.h"
#include "app/model/quarter_data.h"
#include "app/model/spinner_type.h"
#include "app/notation/note_object.h"
#include "app/notation/play_face_controller.h"
#include "app/notation/rest_object.h"
#include "app/notation/spinner_face_spin_it.h"
#include "platform/engine.h"

#include <memory>
#include <set>
#include <string>

namespace tamboro::testing {

inline constexpr int kCodeCount = 17;

/// A note glyph whose 22 pieces are empty objects named after their fields, all hidden, with
/// an animator that has a "Flash" clip.
NoteObject& MakeNote(platform::SceneObject& parent);
/// A rest glyph with its four pieces, hidden.
RestObject& MakeRest(platform::SceneObject& parent);

/// Names of the pieces a glyph shows.
std::set<std::string> Shown(const NoteObject& note);
std::set<std::string> Shown(const RestObject& rest);

/// Faces with four bare glyphs per row.
SpinnerFaceSpinIt& MakeSpinnerFace(platform::SceneObject& parent, SpinnerType kind);
PlayFaceController& MakePlayFace(platform::SceneObject& parent, SpinnerType kind);

/// The onset slots (bit s = slot s) a note row shows: glyphs showing a head or a cross.
int OnsetsShown(const NoteGroup& row);

/// A catalogue with variation "SV" (singleVoice, 8 beats per list): beat k of either list
/// has hi-hat onsets k + 1 as a bit mask of slots; odd beats add a snare on slot 0.
std::unique_ptr<SettingsData> TestCatalogue();

/// An engine with a settings hub (ServerController + SettingsManager) over TestCatalogue,
/// on variation "SV".
class HubFixture {
public:
    HubFixture();
    platform::Engine& Engine() { return *engine_; }
    platform::SceneObject& Root() { return *root_; }

private:
    std::unique_ptr<SettingsData> catalogue_ = TestCatalogue();
    std::unique_ptr<platform::Engine> engine_;
    platform::SceneObject* root_ = nullptr;
};

} // namespace tamboro::testing
