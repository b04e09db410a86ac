/*
 * Builds the bar's four faces from the current variation and later routes each tick to one of
 * them. UpdateNotes looks up the variation and its face template, works out the hi-hat state
 * before each quarter, then replaces the children of each anchor with a new face. The faces are
 * remembered in playFaceControllers, which FlashNoteAtTick reads, so a bar must be built before it
 * can flash.
 */
#include "app/notation/note_controller.h"

#include "app/profile/settings_manager.h"
#include "platform/log.h"

#include <array>
#include <cstdint>
#include <fmt/format.h>

namespace tamboro {
namespace {

// Hidden at once (so it is not drawn in the frame of its removal), freed at frame end.
void RemoveChildren(platform::SceneObject& anchor) {
    // The pointers are copied first, so that no child is hidden or destroyed while the anchor's
    // own child list is being walked.
    std::vector<platform::SceneObject*> children;
    for (const auto& child : anchor.Children()) {
        children.push_back(child.get());
    }
    for (platform::SceneObject* child : children) {
        child->SetActive(false);
        anchor.GetEngine().Destroy(*child);
    }
}

// The beats the faces will show, without the log lines of a face that cannot show its beat
// (the face logs them itself).
std::array<const QuarterData*, NoteController::panelCount>
BarBeats(const VariationData& variation,
         const std::array<std::int32_t, NoteController::panelCount>& indexes) {
    std::array<const QuarterData*, NoteController::panelCount> beats{};
    for (std::size_t quarter = 0; quarter < beats.size(); ++quarter) {
        // Quarters count from 0 here, so 1 and 3 read the odd list.
        const auto& list = quarter % 2 == 1 ? variation.oddData : variation.evenData;
        const std::int32_t index = indexes[quarter];
        // An index outside its list leaves a null entry, which stands for a beat that cannot be
        // shown. The other entries point into the variation's own lists and are used only while
        // UpdateNotes runs.
        if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
            beats[quarter] = &list[static_cast<std::size_t>(index)];
        }
    }
    return beats;
}

} // namespace

void NoteController::UpdateNotes(const PickerSettings& settings) {
    // Cleared ahead of the early returns, so after a failed update FlashNoteAtTick finds no face
    // and logs instead of flashing one from the previous bar.
    playFaceControllers = {};
    const SettingsManager* hub = SettingsManager::Instance();
    const VariationData* variation = hub != nullptr ? hub->CurrentVariationData() : nullptr;
    if (variation == nullptr) {
        platform::Log::Error("NoteController: no current variation; the bar is not drawn");
        return;
    }
    const auto faceTemplate =
        GetEngine().Templates().Find<PlayFaceController>(variation->playFaceTemplate);
    if (!faceTemplate) {
        platform::Log::Error("NO PLAY FACE TEMPLATE FOUND FOR NAME: " +
                             variation->playFaceTemplate);
        return;
    }
    const std::array<std::int32_t, 4> indexes = settings.QuarterArray();
    const std::array<HihatBefore, panelCount> hihatsBefore =
        HihatsIntoQuarters(BarBeats(*variation, indexes));
    for (int quarter = 0; quarter < panelCount; ++quarter) {
        const auto slot = static_cast<std::size_t>(quarter);
        platform::SceneObject* anchor =
            slot < noteControllerRoots.size() ? noteControllerRoots[slot].Get() : nullptr;
        if (anchor == nullptr) {
            platform::Log::Error(fmt::format(
                "NoteController: no anchor for quarter [{}]; it is not drawn", quarter));
            // The entry for this quarter stays empty, and the remaining quarters are still built.
            continue;
        }
        RemoveChildren(*anchor);
        PlayFaceController& face = GetEngine().Instantiate(*faceTemplate, *anchor);
        playFaceControllers[slot] = face.SelfRef<PlayFaceController>();
        // The face gets its parity, the hi-hat before it and its swing mark first; the beat index
        // comes last, through UpdateNumber.
        face.isOdd = quarter % 2 == 1;
        face.hihatBefore = hihatsBefore[slot];
        const bool swingMarked = showsSwingMark && quarter == 0 && variation->feel.IsSwung();
        face.ShowSwingMark(swingMarked);
        if (swingMarked && swingMarkPlace) {
            face.PlaceSwingMark(*swingMarkPlace);
        }
        face.UpdateNumber(indexes[slot]);
    }
}

void NoteController::FlashNoteAtTick(int tick) {
    if (tick < 0 || tick >= panelCount * 4) {
        platform::Log::Error(fmt::format("NoteController: tick [{}] is outside 0..15", tick));
        return;
    }
    // Tick 14, for example, gives face 14 / 4 = 3 and slot 14 % 4 = 2.
    PlayFaceController* face = playFaceControllers[static_cast<std::size_t>(tick / 4)].Get();
    if (face == nullptr) {
        platform::Log::Error(
            fmt::format("NoteController: no face for tick [{}]; call UpdateNotes first", tick));
        return;
    }
    face->FlashNotes(tick % 4);
}

} // namespace tamboro
