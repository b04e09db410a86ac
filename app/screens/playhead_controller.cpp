#include "app/screens/playhead_controller.h"

#include <cmath>

namespace tamboro {

namespace {
constexpr int SLOTS = 16;
}

void PlayheadController::LateUpdate() {
    platform::SceneObject* head = column.Get();
    if (head == nullptr) {
        return;
    }
    const platform::RectTransform* line = metronomeLine.Get();
    const bool shown = line != nullptr && line->Object().ActiveSelf() && unitsPerSlot > 0.0f;
    // The slot the line stands on or, at a triplet's third, the slot of that triplet note.
    constexpr float ON_A_SLOT = 1e-3f;
    const int shownSlot =
        shown ? static_cast<int>(std::floor(line->OffsetMin().x / unitsPerSlot + ON_A_SLOT)) % SLOTS
              : -1;
    if (shownSlot == slot) {
        return;
    }
    slot = shownSlot;
    head->SetActive(shownSlot >= 0);
    if (shownSlot >= 0 && placeOfSlot) {
        head->SetLocalPosition(placeOfSlot(shownSlot));
    }
}

} // namespace tamboro
