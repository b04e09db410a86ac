/*
 * Ties four pattern spinners to one set of picks, held in currentPickers and handed to the
 * settings hub whenever a spinner reports a value. Reports arrive through two callbacks: a settled
 * touch also reloads the beat, while a programmatic spin leaves that to the end of the running
 * sequence. Awake has to fill the spinner array before SetupSpinners restores the picks and
 * connects the callbacks. An array position doubles as the quarter number, which is how a
 * reporting spinner finds its pick.
 */
#include "app/spinners/spin_it_controller.h"

#include "app/notation/spinner_face_spin_it.h"
#include "app/profile/settings_manager.h"
#include "app/services/analytics_controller.h"
#include "app/shell/global_logic_activator.h"
#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>

namespace tamboro {

void SpinItController::Awake() {
    spinners = {spinnerOne, spinnerTwo, spinnerThree, spinnerFour};
}

void SpinItController::SetupSpinners() {
    SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr) {
        platform::Log::Error("SpinItController: no settings hub; the spinners are not set up");
        return;
    }
    // Loaded before the spinners are shown, because DisplaySpinItSpinners takes their start values
    // from currentPickers.
    currentPickers = PickerSettings(hub->CurrentPickerValues());
    DisplaySpinItSpinners(true);
    const auto indexes = currentPickers.QuarterArray();
    const SpinButtons* buttons = mainScreen.Get();
    // Without a main screen these are empty references, and a spinner with an empty lock reference
    // counts as unlocked.
    const std::array<platform::Ref<CustomButton>, 4> locks =
        buttons != nullptr ? buttons->SpinnerLocks() : std::array<platform::Ref<CustomButton>, 4>{};
    for (std::size_t i = 0; i < spinners.size(); ++i) {
        FlickRotationSpinIt* spinner = spinners[i].Get();
        if (spinner == nullptr) {
            continue;
        }
        spinner->SpinHandler = [this](FlickRotation& moved, int value) {
            SpinnerMovedHandler(moved, value);
        };
        spinner->MoveHandler = [this](FlickRotation& moved, int value) {
            SpinnerSingleMoveHandler(moved, value);
        };
        spinner->AddLockButton(locks[i]);
        // A pick is shown by its own value (index + 1), also inside a narrowed band.
        spinner->SetStartValue(indexes[i] + 1);
    }
}

void SpinItController::DisplaySpinItSpinners(bool show) {
    const auto indexes = currentPickers.QuarterArray();
    for (std::size_t i = 0; i < spinners.size(); ++i) {
        FlickRotationSpinIt* spinner = spinners[i].Get();
        if (spinner == nullptr) {
            continue;
        }
        // Hiding destroys the faces; showing rebuilds the drum from the current variation.
        spinner->Object().SetActive(show);
        // Activation can replace minRow and maxRow to fit the variation, so the clamp reads them
        // after SetActive. With rows 1..6, a pick of 7 means value 8 and is shown as 6.
        if (show) {
            // Right after a change of variation a pick may lie past the new list; the
            // refresh resets the spinners a frame later, so show the nearest row until then.
            spinner->SetStartValue(std::clamp(indexes[i] + 1, spinner->minRow, spinner->maxRow));
        }
    }
}

// Unlike DisplaySpinItSpinners, this sets no start value. The spinner is returned when hidden too,
// and the result is null if its reference is empty.
FlickRotation* SpinItController::ShowIndividualSpinner(int spinner, bool isActive) {
    if (spinner < 0 || spinner >= static_cast<int>(spinners.size())) {
        platform::Log::Error(
            fmt::format("SpinItController: no pattern spinner [{}]; expected 0..3", spinner));
        return nullptr;
    }
    FlickRotationSpinIt* shown = spinners[static_cast<std::size_t>(spinner)].Get();
    if (shown != nullptr) {
        shown->Object().SetActive(isActive);
    }
    return shown;
}

// Stores first, since LoadBeat passes on currentPickers. A band applied by a range panel also
// arrives here, because it is reported through MoveHandler.
void SpinItController::SpinnerSingleMoveHandler(FlickRotation& spinner, int currentRow) {
    UpdatePickers(spinner, currentRow);
    LoadBeat();
}

void SpinItController::SpinnerMovedHandler(FlickRotation& spinner, int currentRow) {
    UpdatePickers(spinner, currentRow);
}

void SpinItController::UpdatePickers(FlickRotation& spinner, int currentRow) {
    // Values count from 1 and picks from 0, so value 5 is stored as 4.
    const int index = currentRow - 1;
    switch (QuarterOf(spinner)) {
    case 0:
        currentPickers.quarterOne = index;
        break;
    case 1:
        currentPickers.quarterTwo = index;
        break;
    case 2:
        currentPickers.quarterThree = index;
        break;
    case 3:
        currentPickers.quarterFour = index;
        break;
    default:
        platform::Log::Error(
            fmt::format("SpinItController: [{}] is not one of its spinners; pick [{}] not stored",
                        spinner.Object().Name(), currentRow));
        // Leaves before the save, so an unknown spinner changes neither the picks nor the hub.
        return;
    }
    if (SettingsManager* hub = SettingsManager::Instance()) {
        hub->UpdateSpinnerIndexes(currentPickers);
    }
}

void SpinItController::SpinIt() {
    StartRoutine(SpinSequence());
}

void SpinItController::ResetIt() {
    StartRoutine(ResetSequence());
}

void SpinItController::ResetSpinner(FlickRotationSpinIt& spinner,
                                    std::vector<FlickRotationSpinIt*>& nudges) {
    // The lock goes first because SpinIt does nothing on a locked spinner. Row 0 is the start of
    // the present band: with minRow 3 the reset reports value 3, stored as pick 2.
    spinner.ResetSpinLock();
    if (spinner.CurrentRow() != 0) {
        spinner.SpinIt(true);
    } else {
        nudges.push_back(&spinner);
    }
}

void SpinItController::EnableSpinners(bool isEnabled) {
    for (const platform::Ref<FlickRotationSpinIt>& ref : spinners) {
        if (FlickRotationSpinIt* spinner = ref.Get()) {
            // IsSpinnable reads this flag, so clearing it during a spin sequence makes the
            // spinners still to come be skipped.
            spinner->isEnabled = isEnabled;
        }
    }
}

platform::Routine SpinItController::SpinSequence() {
    SetSpinButtonsEnabled(false, false);
    bool spun = false;
    for (const platform::Ref<FlickRotationSpinIt>& ref : spinners) {
        FlickRotationSpinIt* spinner = ref.Get();
        // A locked or disabled spinner is skipped without waiting.
        if (spinner == nullptr || !spinner->IsSpinnable()) {
            continue;
        }
        // SpinHandler fires inside this call, so the new pick is stored before the drum has
        // finished turning; the waits serve the animation.
        spinner->SpinIt(false);
        spun = true;
        co_await platform::WaitSeconds{SPIN_STAGGER};
    }
    // Four spins start at 0, 0.1, 0.2 and 0.3 s, and the stagger after the last brings the time to
    // 0.4 s. The settle wait then ends at 0.9 s, past the last turn's end at 0.8 s. If nothing
    // spun, the sequence finishes without waiting.
    if (spun) {
        co_await platform::WaitSeconds{SPIN_SETTLE};
    }
    SetSpinButtonsEnabled(true, false);
    LoadBeat();
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->SpinItPressed(currentPickers.ToString());
    }
}

platform::Routine SpinItController::ResetSequence() {
    std::vector<FlickRotationSpinIt*> nudges;
    std::size_t present = 0;
    for (const platform::Ref<FlickRotationSpinIt>& ref : spinners) {
        if (FlickRotationSpinIt* spinner = ref.Get()) {
            ++present;
            ResetSpinner(*spinner, nudges);
        }
    }
    // Only when nothing turned does the nudge show that the press was taken.
    if (present == spinners.size() && nudges.size() == spinners.size()) {
        for (FlickRotationSpinIt* spinner : nudges) {
            spinner->NudgeSpinner();
        }
    }
    // The resets start together, without a stagger, so one settle wait covers them all.
    co_await platform::WaitSeconds{SPIN_SETTLE};
    LoadBeat();
    SetSpinButtonsEnabled(true, false);
}

void SpinItController::SetSpinButtonsEnabled(bool enabled, bool resetOnly) {
    if (SpinButtons* buttons = mainScreen.Get()) {
        buttons->SetSpinButtonsEnabled(enabled, resetOnly);
    }
}

void SpinItController::LoadBeat() {
    if (GlobalLogicActivator* logic = GlobalLogicActivator::Instance()) {
        logic->LoadBeat(currentPickers);
    }
}

int SpinItController::QuarterOf(const FlickRotation& spinner) const {
    // Compares addresses, so the spinner must be the very object in the array; UpdatePickers logs
    // the −1 result as an error.
    for (std::size_t i = 0; i < spinners.size(); ++i) {
        if (spinners[i].Get() == &spinner) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SpinItController::LightQuarter(int quarter) {
    for (std::size_t index = 0; index < spinners.size(); ++index) {
        const FlickRotationSpinIt* spinner = spinners[index].Get();
        if (spinner == nullptr) {
            continue;
        }
        const std::vector<platform::Ref<SpinnerFace>>& panels = spinner->Panels();
        for (std::size_t entry = 0; entry < panels.size(); ++entry) {
            if (auto* face = dynamic_cast<SpinnerFaceSpinIt*>(panels[entry].Get())) {
                // Writes false as well as true, which puts out a face lit earlier once the drum
                // has turned or the quarter has moved on. For quarter 1 with FlickIndex 2, just
                // entry 2 of the second spinner is lit.
                face->SetLit(static_cast<int>(index) == quarter &&
                             static_cast<int>(entry) == spinner->FlickIndex());
            }
        }
    }
}

} // namespace tamboro
