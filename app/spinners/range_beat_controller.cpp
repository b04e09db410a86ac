/*
 * Keeps one notation face in step with a range drum by polling it in Update. A changed SKU or an
 * absent face leads to ClearFace and BuildFace, then the drum's value is compared with shownRow
 * and drawn if it differs. All state hangs on face, builtForSku and shownRow, which ClearFace
 * resets together.
 */
#include "app/spinners/range_beat_controller.h"

#include "app/notation/spinner_face_spin_it.h"
#include "app/profile/settings_manager.h"
#include "platform/log.h"

#include <fmt/format.h>
#include <optional>

namespace tamboro {

void RangeBeatController::Update() {
    const FlickRotationSettings* drum = spinner.Get();
    const SettingsManager* hub = SettingsManager::Instance();
    const VariationData* variation = hub != nullptr ? hub->CurrentVariationData() : nullptr;
    if (drum == nullptr || variation == nullptr) {
        return;
    }
    if (variation->SKU != builtForSku || Face() == nullptr) {
        ClearFace();
        // Set after ClearFace, which empties it; the other order would rebuild the face on the
        // next frame.
        builtForSku = variation->SKU;
        if (!BuildFace()) {
            return;
        }
    }
    const int row = drum->CurrentValue();
    if (row != shownRow) {
        if (SpinnerFaceSpinIt* shown = Face()) {
            shown->UpdateNumber(row);
        }
        shownRow = row;
    }
}

void RangeBeatController::OnDisable() {
    // The next opening may find another variation; its face is built then.
    ClearFace();
}

SpinnerFaceSpinIt* RangeBeatController::Face() const {
    // A face waiting for destruction counts as absent, so Update builds a new one instead of
    // drawing on it.
    platform::SceneObject* object = face.Get();
    return object != nullptr && !object->IsDestroyPending()
               ? object->GetComponent<SpinnerFaceSpinIt>()
               : nullptr;
}

bool RangeBeatController::BuildFace() {
    const SettingsManager* hub = SettingsManager::Instance();
    const VariationData* variation = hub != nullptr ? hub->CurrentVariationData() : nullptr;
    if (variation == nullptr) {
        return false;
    }
    const std::optional<platform::Template<SpinnerFaceSpinIt>> panel =
        GetEngine().Templates().Find<SpinnerFaceSpinIt>(variation->panelTemplate);
    if (!panel) {
        platform::Log::Error(
            fmt::format("RangeBeatController [{}]: no panel template [{}] for variation [{}]",
                        Object().Name(), variation->panelTemplate, variation->SKU));
        return false;
    }
    SpinnerFaceSpinIt& built = GetEngine().Instantiate(*panel, Object());
    // Set before Update first calls UpdateNumber, so the number is looked up in the right list.
    built.isOdd = isOdd;
    face = built.Object().Self();
    return true;
}

void RangeBeatController::ClearFace() {
    if (platform::SceneObject* object = face.Get();
        object != nullptr && !object->IsDestroyPending()) {
        // Destruction can be pending for a while; hiding the face first keeps it from showing
        // beside its replacement.
        object->SetActive(false);
        GetEngine().Destroy(*object);
    }
    face = {};
    builtForSku.clear();
    // Drum values start at 1, so 0 forces a redraw: with the drum resting on 3, a new face still
    // gets UpdateNumber(3).
    shownRow = 0;
}

} // namespace tamboro
