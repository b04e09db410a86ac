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
    const int shownSlot =
        shown ? static_cast<int>(std::lround(line->OffsetMin().x / unitsPerSlot)) % SLOTS : -1;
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
