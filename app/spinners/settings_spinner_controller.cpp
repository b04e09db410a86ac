/*
 * Runs one range panel, whose two drums limit each other and together give a band of rows.
 * SetupSpinners sets the full band and installs handlers through which a move of either drum trims
 * the rows of the other. UpdateMainSpinner then hands the resulting band to a pattern spinner.
 */
#include "app/spinners/settings_spinner_controller.h"

#include "app/profile/settings_manager.h"
#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>

namespace tamboro {

void SettingsSpinnerController::SetupSpinners() {
    FlickRotationSettings* low = minSpinner.Get();
    FlickRotationSettings* high = maxSpinner.Get();
    const SettingsManager* hub = SettingsManager::Instance();
    const VariationData* variation = hub != nullptr ? hub->CurrentVariationData() : nullptr;
    if (low == nullptr || high == nullptr || variation == nullptr) {
        platform::Log::Error(fmt::format(
            "SettingsSpinnerController [{}]: no range spinners or no current variation; the "
            "panel is not set up",
            Object().Name()));
        return;
    }
    const int quarters = static_cast<int>(variation->oddData.size());
    low->SetNewMinAndMax(1, quarters, false);
    low->SetStartValue(1);
    high->SetNewMinAndMax(1, quarters, false);
    high->SetStartValue(quarters);
    // Both handlers capture this controller, so it must outlive any move the two drums can still
    // report.
    low->MoveHandler = [this](FlickRotation& sender, int value) {
        UpdateMaxSpinnersMin(sender, value);
    };
    high->MoveHandler = [this](FlickRotation& sender, int value) {
        UpdateMinSpinnersMax(sender, value);
    };
}

void SettingsSpinnerController::UpdateMinSpinnersMax(FlickRotation& sender, int newMax) {
    (void)sender;
    FlickRotationSettings* low = minSpinner.Get();
    if (low == nullptr) {
        return;
    }
    // With newMax 3, a min drum showing 5 drops to 3 and one showing 2 stays at 2.
    const int kept = std::min(low->CurrentValue(), newMax);
    low->SetNewMinAndMax(low->minRow, newMax, false);
    low->SetStartValue(kept);
}

void SettingsSpinnerController::UpdateMaxSpinnersMin(FlickRotation& sender, int newMin) {
    (void)sender;
    FlickRotationSettings* high = maxSpinner.Get();
    if (high == nullptr) {
        return;
    }
    // Read before minRow changes, because a value is minRow plus the row: 6 is row 5 in rows 1..8
    // but row 3 in rows 3..8.
    const int kept = std::max(high->CurrentValue(), newMin);
    high->SetNewMinAndMax(newMin, high->maxRow, false);
    high->SetStartValue(kept);
}

void SettingsSpinnerController::UpdateMainSpinner(FlickRotation& spinner) {
    const FlickRotationSettings* low = minSpinner.Get();
    const FlickRotationSettings* high = maxSpinner.Get();
    if (low == nullptr || high == nullptr) {
        platform::Log::Error(
            fmt::format("SettingsSpinnerController [{}]: no range spinners; [{}] keeps its rows",
                        Object().Name(), spinner.Object().Name()));
        return;
    }
    // Ordering the two values keeps first <= last, which std::clamp requires. Values 3 and 6 give
    // the band 3..6, where a spinner showing 8 moves to 6.
    const int first = std::min(low->CurrentValue(), high->CurrentValue());
    const int last = std::max(low->CurrentValue(), high->CurrentValue());
    const int shown = std::clamp(spinner.CurrentValue(), first, last);
    spinner.SetNewMinAndMax(first, last, false);
    spinner.SetStartValue(shown);
    if (spinner.MoveHandler) {
        spinner.MoveHandler(spinner, shown);
    }
}

} // namespace tamboro
