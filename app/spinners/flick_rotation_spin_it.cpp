#include "app/spinners/flick_rotation_spin_it.h"

#include "app/model/variation_data.h"
#include "app/notation/spinner_face_spin_it.h"
#include "app/profile/settings_manager.h"
#include "app/ui/custom_button.h"
#include "platform/log.h"
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tamboro {
namespace {

constexpr glm::vec3 AXIS_X{1.0f, 0.0f, 0.0f};
constexpr glm::quat NO_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};
/// Half a revolution over RESET_TIME.
constexpr float SPIN_DEGREES = 180.0f;
constexpr float NUDGE_OUT_SECONDS = 0.25f;
constexpr float NUDGE_BACK_SECONDS = 0.25f;
constexpr float NUDGE_BACK_DELAY = 0.3f;

} // namespace

const glm::quat& FlickRotationSpinIt::nudgeStartAngle() {
    static const glm::quat angle = glm::angleAxis(glm::radians(4.0f), AXIS_X);
    return angle;
}

bool FlickRotationSpinIt::IsSpinnable() const {
    const CustomButton* lock = LockButton.Get();
    return isEnabled && (lock == nullptr || !lock->IsSelected());
}

void FlickRotationSpinIt::ResetSpinLock() {
    if (CustomButton* lock = LockButton.Get()) {
        lock->ResetButton();
    }
}

void FlickRotationSpinIt::SpinIt(bool reset) {
    if (!IsSpinnable() || totalRows <= 0) {
        return;
    }
    const int row = reset ? 0 : GetEngine().RandomRange(0, totalRows);
    flickIndex = 0;
    currentRow = row;
    rotationTime = RESET_TIME;
    rotationAngle = SPIN_DEGREES;
    // The spin's turn runs now rather than after a snap still in progress, and a tap that
    // follows keeps the home turn, where panel 0 shows the new row.
    isFlicked = false;
    flickDestination = flickLocations.empty() ? NO_ROTATION : flickLocations.front();
    UpdatePanels();
    if (SpinHandler) {
        SpinHandler(*this, CurrentValue());
    }
}

void FlickRotationSpinIt::UpdatePanels() {
    FlickRotation::UpdatePanels();
    const int count = static_cast<int>(panels.size());
    if (count == 0 || totalRows <= 0 || flickIndex < 0 || flickIndex >= count) {
        return;
    }
    // The base labels trunc(P / 2) − 1 faces on each side of the front; label the one or two
    // behind the axis as the rows that follow the lower faces.
    const int labelledBelow = std::max(static_cast<int>(std::trunc(count * 0.5f)) - 1, 0);
    int index = flickIndex;
    int row = currentRow;
    for (int step = 0; step < count - 1; ++step) {
        index = increaseIndex(index, count);
        row = increaseIndex(row, totalRows);
        if (step >= labelledBelow && step < count - 1 - labelledBelow) {
            if (SpinnerFace* face = panels[static_cast<std::size_t>(index)].Get()) {
                face->ShowValue(minRow + row);
            }
        }
    }
}

void FlickRotationSpinIt::NudgeSpinner() {
    platform::SceneObject* drum = cylinder.Get();
    if (drum == nullptr) {
        return;
    }
    // The wiggle is taken from the drum's present turn, so a drum that rests on another
    // panel than the first one wiggles in place instead of swinging to its home turn.
    const glm::quat remembered = drum->LocalRotation();
    platform::Tweens::RotateLocal(*drum, remembered * nudgeStartAngle(), NUDGE_OUT_SECONDS)
        .Curve(platform::Ease::InQuad)
        .Start();
    // Delayed, so it does not replace the first tween: both run, one after the other.
    platform::Tweens::RotateLocal(*drum, remembered, NUDGE_BACK_SECONDS)
        .Curve(platform::Ease::Spring)
        .Delay(NUDGE_BACK_DELAY)
        .Start();
}

void FlickRotationSpinIt::OnActivated() {
    FlickRotation::OnActivated();
    const SettingsManager* hub = SettingsManager::Instance();
    const VariationData* variation = hub != nullptr ? hub->CurrentVariationData() : nullptr;
    if (variation == nullptr) {
        platform::Log::Error(
            fmt::format("FlickRotationSpinIt [{}]: no current variation; the drum is not built",
                        Object().Name()));
        return;
    }
    FitRowsToList(*variation);
    const std::optional<platform::Template<SpinnerFaceSpinIt>> panel =
        GetEngine().Templates().Find<SpinnerFaceSpinIt>(variation->panelTemplate);
    if (!panel) {
        platform::Log::Error(
            fmt::format("FlickRotationSpinIt [{}]: no panel template [{}] for variation [{}]",
                        Object().Name(), variation->panelTemplate, variation->SKU));
        return;
    }
    AddPanels(*panel);
}

void FlickRotationSpinIt::OnDeactivated() {
    DestroyPanels();
}

void FlickRotationSpinIt::FitRowsToList(const VariationData& variation) {
    const int length =
        static_cast<int>(isOdd ? variation.oddData.size() : variation.evenData.size());
    const bool fits = minRow >= 1 && maxRow <= length && minRow <= maxRow;
    if (variation.SKU != builtForSku || !fits) {
        SetNewMinAndMax(1, length, false);
    }
    builtForSku = variation.SKU;
}

} // namespace tamboro
