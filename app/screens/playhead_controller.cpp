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
    const int slot =
        shown ? static_cast<int>(std::lround(line->OffsetMin().x / unitsPerSlot)) % SLOTS : -1;
    if (slot == slot_) {
        return;
    }
    slot_ = slot;
    head->SetActive(slot >= 0);
    if (slot >= 0 && placeOfSlot) {
        head->SetLocalPosition(placeOfSlot(slot));
    }
}

} // namespace tamboro
