/*
 * Turns presses on the main screen into calls on the spinner window, the global logic, the popups
 * and the tutorial presenter, looking each up when needed and skipping it when absent. Initialize
 * must run first for the spinner window to reach back to these buttons. Hear-it is tracked by two
 * things, the player and the button's selected state, which StopHearIt brings back together. An
 * open range panel is recorded only by its active mask, which SpinnerSettingsHandler sets and
 * ConfirmButtonHandler or CloseRangePanels clears. Update serves the space key, then the lit
 * quarter.
 */
#include "app/screens/main_scene_activator.h"

#include "app/audio/sound_player.h"
#include "app/model/bar.h"
#include "app/profile/settings_manager.h"
#include "app/screens/pack_label_controller.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/services/analytics_controller.h"
#include "app/shell/global_logic_activator.h"
#include "app/shell/interface_controller.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/tutorial/ftue_controller.h"
#include "app/tutorial/ftue_data.h"
#include "app/ui/custom_button.h"
#include "app/ui/tamboro_colour.h"
#include "platform/analytics.h"
#include "platform/animator.h"
#include "platform/graphics.h"
#include "platform/log.h"

#include <fmt/format.h>
#include <functional>
#include <string>

namespace tamboro {
namespace {

// Logs when the window is absent, so it suits one-off handlers; Update asks for the instance
// directly and does not write an error every frame.
SpinnerSceneActivator* Spinners() {
    SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance();
    if (spinners == nullptr) {
        platform::Log::Error("MainSceneActivator: no spinner window");
    }
    return spinners;
}

// Guards the four-entry arrays: SetMask indexes them without a check of its own.
bool IsSpinnerIndex(int spinner) {
    if (spinner >= 0 && spinner < 4) {
        return true;
    }
    platform::Log::Error(
        fmt::format("MainSceneActivator: no spinner [{}]; expected 0..3", spinner));
    return false;
}

} // namespace

void MainSceneActivator::Initialize() {
    SceneActivationBehaviour::Initialize();
    if (SpinnerSceneActivator* spinners = Spinners()) {
        spinners->LinkSpinButtons(SelfRef<MainSceneActivator>());
    }
}

void MainSceneActivator::Show(bool animated) {
    SceneActivationBehaviour::Show(animated);
    SetButtonsEnabled(true);
}

void MainSceneActivator::SpinItHandler() {
    if (SpinnerSceneActivator* spinners = Spinners()) {
        spinners->SpinIt();
    }
}

// Leaves the button's selected state alone; whoever calls this without a tap has to set it first,
// as HandleSpaceKey does.
void MainSceneActivator::HearItHandler() {
    if (GlobalLogicActivator* logic = GlobalLogicActivator::Instance()) {
        logic->PlayHearIt();
    }
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->HearItPressed();
    }
}

void MainSceneActivator::Update() {
    HandleSpaceKey();
    const int quarter = SoundingQuarter();
    // Asked again while a face is lit: a spin or a touch may bring another panel to the front.
    if (quarter != litQuarter || quarter >= 0) {
        // A change to -1 is passed on once, which puts the light out, and then nothing is sent
        // until a quarter sounds again.
        litQuarter = quarter;
        if (SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance()) {
            spinners->LightQuarter(quarter);
        }
    }
}

int MainSceneActivator::SoundingQuarter() {
    // Only the main screen's own hear it lights a face: a preview from the chooser plays
    // other beats than the spinners show.
    const CustomButton* hearIt = HearItButton.Get();
    const GlobalLogicActivator* logic = GlobalLogicActivator::Instance();
    const SoundPlayer* player = logic != nullptr ? logic->soundPlayer : nullptr;
    if (hearIt == nullptr || !hearIt->IsSelected() || player == nullptr ||
        !player->IsHearItMode() || !player->IsPlaying()) {
        return -1;
    }
    const int slot = player->BpmNoteCounter();
    const int quarter = slot / 4;
    // With a quarter's first stroke at slot 6, slot 5 gives -1 and slots 6 and 7 give quarter 1. A
    // slot of -1 divides to 0, which is still a valid index, and fails the comparison because
    // first slots are never negative. An entry of 16 is beyond the last slot, 15, so that quarter
    // stays dark.
    return slot >= FirstStrokeSlots()[static_cast<std::size_t>(quarter)] ? quarter : -1;
}

// Returns a reference to the member that the next call may overwrite. SoundingQuarter asks every
// frame while hear-it plays, so the bar is built again only when the variation or the picks differ
// from the stored ones.
const std::array<int, 4>& MainSceneActivator::FirstStrokeSlots() {
    const SettingsManager* hub = SettingsManager::Instance();
    const SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance();
    const VariationData* variation = hub != nullptr ? hub->CurrentVariationData() : nullptr;
    if (variation == nullptr || spinners == nullptr) {
        firstStrokes = {16, 16, 16, 16};
        return firstStrokes;
    }
    const PickerSettings& pickers = spinners->CurrentSelection();
    if (variation->SKU == strokesSku && pickers == strokesPickers) {
        return firstStrokes;
    }
    strokesSku = variation->SKU;
    strokesPickers = pickers;
    // Set before the build, so when no bar can be made, every quarter counts as having no stroke.
    firstStrokes = {16, 16, 16, 16};
    if (const std::optional<Bar> bar = BuildBar(*variation, pickers)) {
        // Runs from the last slot to the first, so the earliest stroke of a quarter is written
        // last and wins: strokes at 7 and 5 put 7 and then 5 into entry 1. A stroke of any of the
        // three drums counts.
        for (int slot = static_cast<int>(SLOTS_PER_BAR) - 1; slot >= 0; --slot) {
            const auto at = static_cast<std::size_t>(slot);
            if (IsStroke(bar->hihats[at]) || IsStroke(bar->snare[at]) || IsStroke(bar->kick[at])) {
                firstStrokes[at / 4] = slot;
            }
        }
    }
    return firstStrokes;
}

// The checks go from the outside in: the key itself, whether this screen is the one in view, a
// popup in front, and last whether the buttons take input. The popup case comes before the button
// check, so space can still silence sound while the buttons are off.
void MainSceneActivator::HandleSpaceKey() {
    if (!GetEngine().GetInput().KeyDown(platform::Key::Space)) {
        return;
    }
    const platform::Canvas* canvas = canvasRoot.Get();
    const TamboroSceneActivator* playAlong = TamboroSceneActivator::Instance();
    if (canvas == nullptr || !canvas->Object().ActiveInHierarchy() ||
        (playAlong != nullptr && playAlong->IsOnScreen())) {
        return;
    }
    // Space acts on what is in front: over a popup it only stops what plays, and the
    // hear-it button under the popup keeps showing what is true.
    if (PopupMenuActivator* popups = PopupMenuActivator::Instance();
        popups != nullptr && popups->IsPopupInFront()) {
        popups->StopPreviews();
        const SettingsManager* hub = SettingsManager::Instance();
        if (hub != nullptr && IsHearItOn(*hub)) {
            StopHearIt();
        }
        return;
    }
    if (!areButtonsEnabled) {
        return;
    }
    if (CustomButton* button = HearItButton.Get()) {
        // Selected before playback is asked for, because SoundingQuarter and IsHearItOn both read
        // this state.
        button->SetButtonSelected();
    }
    HearItHandler();
}

void MainSceneActivator::ResetHandler() {
    // Only reset is switched off; spin it keeps its state. This comes before the reset starts, so
    // that it cannot undo an enabling call made through the SpinButtons link during the sequence.
    SetSpinButtonsEnabled(false, true);
    if (SpinnerSceneActivator* spinners = Spinners()) {
        spinners->ResetSpinners();
    }
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->ResetPressed();
    }
}

void MainSceneActivator::TamboroHandler() {
    // The range drums live in the spinner window, which stays on screen: left open, they
    // would stand over the play-along screen.
    CloseRangePanels();
    // Stopped before the switch, so that hear-it does not sound on into the play-along screen.
    StopHearIt();
    if (InterfaceController* registry = InterfaceController::Instance()) {
        // The play-along screen is shown before the main window starts to leave, so both are up
        // during the exit animation. Its labels are set after it is shown and before that
        // animation is triggered.
        registry->Show(GameWindow::TamboroScene, true);
    }
    if (TamboroSceneActivator* playAlong = TamboroSceneActivator::Instance()) {
        playAlong->SetupLineLabels();
    }
    // At the exit animation's end the canvas controller finishes the switch.
    if (platform::Animator* animator = mainAnimator.Get()) {
        animator->SetTrigger(HideKey);
    }
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->TamboroPressed();
    }
}

void MainSceneActivator::ChangePackHandler(CustomButton& sender) {
    // Changing the pack stops hear-it first; the settings and help handlers leave it playing.
    StopHearIt();
    if (PopupMenuActivator* popups = PopupMenuActivator::Instance()) {
        popups->ChangePackPressed(&sender);
    }
}

void MainSceneActivator::SettingsHandler(CustomButton& sender) {
    if (PopupMenuActivator* popups = PopupMenuActivator::Instance()) {
        popups->SettingsPressed(&sender);
    }
}

void MainSceneActivator::HelpHandler(CustomButton& sender) {
    if (PopupMenuActivator* popups = PopupMenuActivator::Instance()) {
        popups->HelpPressed(&sender);
    }
}

void MainSceneActivator::SpinnerSettingsHandler(int spinner) {
    SpinnerSceneActivator* spinners = Spinners();
    if (spinners == nullptr || !IsSpinnerIndex(spinner)) {
        return;
    }
    // Panel, spinner and mask change together: the panel takes the spinner's place, and the mask
    // both covers it and marks it as open for CloseRangePanels.
    spinners->ShowSettingsForSpinner(spinner, true);
    spinners->ShowIndividualSpinner(spinner, false);
    SetMask(spinner, true);
}

void MainSceneActivator::ConfirmButtonHandler(int spinner) {
    SpinnerSceneActivator* spinners = Spinners();
    if (spinners == nullptr || !IsSpinnerIndex(spinner)) {
        return;
    }
    spinners->ShowSettingsForSpinner(spinner, false);
    SetMask(spinner, false);
    // The spinner has to be shown first, as that call returns the rotation the band is applied to.
    // If it returns null, the panel is closed and no band is applied.
    if (FlickRotation* pattern = spinners->ShowIndividualSpinner(spinner, true)) {
        spinners->UpdateSpinnerFromSettings(spinner, *pattern);
    }
}

void MainSceneActivator::SetSpinButtonsEnabled(bool enabled, bool resetOnly) {
    if (!resetOnly) {
        if (CustomButton* spinIt = SpinItButton.Get()) {
            spinIt->SetInteractability(enabled);
        }
        const SettingsManager* hub = SettingsManager::Instance();
        platform::Label* label = SpinItLabel.Get();
        if (hub != nullptr && label != nullptr) {
            // Black80 on the faded pill keeps the label readable while the spinners turn.
            const TamboroColour colour = enabled ? TamboroColour::Black : TamboroColour::Black80;
            label->SetColour(hub->ColourForEnum(static_cast<int>(colour)));
        }
    }
    if (CustomButton* reset = ResetButton.Get()) {
        reset->SetInteractability(enabled);
    }
}

void MainSceneActivator::RefreshPackLabel() {
    if (PackLabelController* labels = packLabelController.Get()) {
        labels->UpdateLabels();
    }
}

void MainSceneActivator::StartFtueSequence() {
    // The first step needs no special case: the hub says which step is due, so the start and each
    // press of Next take the same path.
    NextHandler();
}

void MainSceneActivator::NextHandler() {
    SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr) {
        platform::Log::Error("MainSceneActivator: no settings hub; no tutorial step is shown");
        return;
    }
    // Stopped before the step is fetched, so sound started during one hint does not run on under
    // the next, nor after the last.
    if (IsHearItOn(*hub)) {
        StopHearIt();
    }
    const FTUEData* data = hub->GetFtueStepData();
    if (data == nullptr) {
        return;
    }
    platform::analytics::LogEvent(fmt::format("Tutorial_Step_{}", data->currentCount));
    // The callbacks hold a reference that is looked up when they run, not a bare this, so a press
    // after this object is gone does nothing.
    const platform::Ref<MainSceneActivator> self = SelfRef<MainSceneActivator>();
    std::function<void()> next;
    // On step 4 of 5 the callback leads back here; on step 5 of 5 it stays empty, which tells the
    // presenter that no step follows.
    if (data->currentCount < data->totalCount) {
        next = [self] {
            if (MainSceneActivator* main = self.Get()) {
                main->NextHandler();
            }
        };
    }
    std::function<void(std::int32_t)> dismiss = [self](std::int32_t step) {
        if (MainSceneActivator* main = self.Get()) {
            main->DismissHandler(step);
        }
    };
    if (FTUEController* controller = ftueController.Get()) {
        controller->ShowStep(*data, std::move(dismiss), std::move(next));
    } else {
        platform::Log::Error("MainSceneActivator: no tutorial presenter; the step is not shown");
    }
}

// The card is cleaned up even without a settings hub; only stopping hear-it and recording the end
// of the tour need one.
void MainSceneActivator::DismissHandler(std::int32_t /*step*/) {
    SettingsManager* hub = SettingsManager::Instance();
    if (hub != nullptr && IsHearItOn(*hub)) {
        StopHearIt();
    }
    if (FTUEController* controller = ftueController.Get()) {
        controller->FtueCleanUp();
    }
    if (hub != nullptr) {
        hub->MarkFtueComplete();
    }
}

bool MainSceneActivator::IsHearItOn(const SettingsManager& hub) const {
    // The player reads as playing only from the bar's first beat on; during the lead-in
    // beat the hear-it button already shows STOP, and the tour must stop that too.
    const CustomButton* hearIt = HearItButton.Get();
    return hub.IsSoundPlaying() || (hearIt != nullptr && hearIt->IsSelected());
}

// Both halves are needed: IsHearItOn is true if either the player or the button says so, so a
// button left selected would still read as playing. Callers may use this when nothing plays.
void MainSceneActivator::StopHearIt() {
    if (GlobalLogicActivator* logic = GlobalLogicActivator::Instance()) {
        logic->StopPlaying();
    }
    if (CustomButton* hearIt = HearItButton.Get()) {
        hearIt->ResetButton();
    }
}

void MainSceneActivator::CloseRangePanels() {
    SpinnerSceneActivator* spinners = Spinners();
    for (int spinner = 0; spinner < static_cast<int>(settingMasks.size()); ++spinner) {
        const platform::SceneObject* mask = settingMasks[static_cast<std::size_t>(spinner)].Get();
        // Asks for the mask's own state, not its state in the hierarchy, so an open panel is still
        // found while a parent is hidden. With only mask 1 active, only spinner 1 is touched.
        if (spinners == nullptr || mask == nullptr || !mask->ActiveSelf()) {
            continue;
        }
        spinners->ShowSettingsForSpinner(spinner, false);
        SetMask(spinner, false);
        // The returned rotation is ignored here, which is the difference from
        // ConfirmButtonHandler: the band is dropped.
        spinners->ShowIndividualSpinner(spinner, true);
    }
}

// Mask and frame are kept opposite, so the pair must be changed through here. The index has to be
// 0 to 3 already.
void MainSceneActivator::SetMask(int spinner, bool isActive) {
    const auto index = static_cast<std::size_t>(spinner);
    if (platform::SceneObject* mask = settingMasks[index].Get()) {
        mask->SetActive(isActive);
    }
    if (platform::SceneObject* frame = frontFrames[index].Get()) {
        frame->SetActive(!isActive);
    }
}

} // namespace tamboro
