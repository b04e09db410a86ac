/*
 * Draws one beat in notation and lights the slots it strikes. UpdateNumber looks the beat up and
 * hands it to UpdateBeat, which records the struck slots, places the lights and draws the rows.
 * FlashNotes goes by that record, so until a first beat is drawn every slot counts as silent.
 */
#include "app/notation/play_face_controller.h"

#include "app/notation/beat_lists.h"
#include "app/notation/beat_rows.h"
#include "app/notation/piece_visibility.h"
#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

void PlayFaceController::UpdateNumber(int number) {
    if (const QuarterData* beat = CurrentBeat(isOdd, number, Object().Name())) {
        UpdateBeat(*beat);
    }
}

void PlayFaceController::FlashNotes(int index) {
    if (index < 0 || index >= static_cast<int>(slotLights.size())) {
        platform::Log::Error(fmt::format("PlayFaceController on '{}': slot [{}] is outside 0..3",
                                         Object().Name(), index));
        return;
    }
    // A silent slot leaves before its light is looked up, so a light missing there is not logged.
    if (!HasStroke(index)) {
        return;
    }
    if (platform::Animator* light = slotLights[static_cast<std::size_t>(index)].Get()) {
        light->SetTrigger(FLASH_TRIGGER);
    } else {
        platform::Log::Error(fmt::format("PlayFaceController on '{}' misses the light of slot [{}]",
                                         Object().Name(), index));
    }
}

void PlayFaceController::ShowSwingMark(bool shown) {
    ShowPiece(swingMark, shown);
}

void PlayFaceController::PlaceSwingMark(glm::vec2 at) {
    if (platform::SceneObject* mark = swingMark.Get()) {
        mark->SetLocalPosition({at.x, at.y, mark->LocalPosition().z});
    }
}

bool PlayFaceController::HasStroke(int index) const {
    return index >= 0 && index < static_cast<int>(struck.size()) &&
           struck[static_cast<std::size_t>(index)];
}

// The slot record is rewritten whole, so nothing of the previous beat stays. `hihatBefore` and
// `spinnerType` are read during the drawing: set them first, as a later change shows only at the
// next call.
void PlayFaceController::UpdateBeat(const QuarterData& data) {
    for (std::size_t slot = 0; slot < struck.size(); ++slot) {
        struck[slot] = data.hihats[slot] != NoteLength::zero ||
                       data.snare[slot] != NoteLength::zero ||
                       data.kick[slot] != NoteLength::zero || AnyStrokeAt(data, slot);
    }
    LayOutSlotLights(data.grid);
    DrawBeat({hihats, snares, kicks, rests, hihatRests, drumRows, tuplets}, data,
             SnaresExtended(data), Object().Name(), hihatBefore);
}

void PlayFaceController::LayOutSlotLights(BeatGrid grid) {
    const auto lightObject = [this](std::size_t slot) -> platform::SceneObject* {
        platform::Animator* light = slotLights[slot].Get();
        return light != nullptr ? &light->Object() : nullptr;
    };
    // The authored x values must be read before the first move below. Reading them again after a
    // triplet beat would take the shifted places for the authored ones.
    if (!lightXRead) {
        for (std::size_t slot = 0; slot < slotLights.size(); ++slot) {
            const platform::SceneObject* light = lightObject(slot);
            lightX[slot] = light != nullptr ? light->LocalPosition().x : 0.0f;
        }
        lightXRead = true;
    }
    for (std::size_t slot = 0; slot < slotLights.size(); ++slot) {
        if (platform::SceneObject* light = lightObject(slot)) {
            glm::vec3 position = light->LocalPosition();
            // Sixteenths put back each light's own authored x, undoing an earlier triplet layout;
            // other grids work from the first two authored places alone.
            position.x = grid == BeatGrid::sixteenths ? lightX[slot]
                                                      : SlotXOn(grid, slot, lightX[0], lightX[1]);
            light->SetLocalPosition(position);
        }
    }
}

bool PlayFaceController::SnaresExtended(const QuarterData& data) const {
    return SnaresExtendedFor(spinnerType, data);
}

} // namespace tamboro
