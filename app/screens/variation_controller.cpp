#include "app/screens/variation_controller.h"

#include "app/profile/settings_manager.h"
#include "app/screens/main_scene_activator.h"
#include "app/shell/global_logic_activator.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/custom_button.h"
#include "app/ui/tamboro_colour.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/scroll_view.h"

#include <cmath>
#include <fmt/format.h>

namespace tamboro {
namespace {

glm::vec4 Palette(TamboroColour colour) {
    const SettingsManager* hub = SettingsManager::Instance();
    return hub != nullptr ? hub->ColourForEnum(static_cast<int>(colour)) : glm::vec4(0.0f);
}

void StopPlaying() {
    if (GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance()) {
        globalLogic->StopPlaying();
    }
}

void SetHighlighted(const platform::Ref<CustomButton>& button, bool highlighted) {
    if (CustomButton* control = button.Get()) {
        control->SetButtonHighlighted(highlighted);
    }
}

bool Selected(const platform::Ref<CustomButton>& button) {
    const CustomButton* control = button.Get();
    return control != nullptr && control->IsSelected();
}

// A long name steps down in size until it fits its one line beside the buttons.
void FitOnOneLine(platform::Label& label, float smallest) {
    const auto* rect = label.Object().GetComponent<platform::RectTransform>();
    platform::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    if (canvas == nullptr) {
        return;
    }
    canvas->Layout();
    const float room = rect->Size().x;
    while (room > 0.0f && label.FontSize() > smallest && label.PreferredSize().x > room) {
        label.SetFontSize(label.FontSize() - 2.0f);
    }
}

} // namespace

void VariationController::UpdateWithVariationData(
    const VariationData& variation, const platform::Ref<platform::ScrollView>& scrollRect) {
    data = &variation;
    if (platform::Label* title = titleLabel.Get()) {
        title->SetText(variation.variationName);
    }
    if (platform::Label* detail = detailLabel.Get()) {
        detail->SetText(fmt::format("{} BPM · {}",
                                    static_cast<int>(std::lround(variation.hearItBpm)),
                                    VariationLesson(variation)));
    }
    if (platform::ScrollView* list = scrollRect.Get()) {
        // A drag that starts on any of the row's buttons scrolls the list; a tap still
        // presses them. The select button is handed on too: a button with a relay keeps
        // the drags it has no target for, and the list must scroll from anywhere.
        for (const platform::Ref<CustomButton>& button :
             {viewItButton, hearItButton, selectButton}) {
            if (CustomButton* control = button.Get()) {
                control->UpdateDragEvents({list->Object().Self()}, {"ScrollView"});
            }
        }
    }
    UpdateAppearance();
}

void VariationController::Start() {
    for (const platform::Ref<platform::Label>& text : {titleLabel, detailLabel}) {
        if (platform::Label* label = text.Get()) {
            FitOnOneLine(*label, label->FontSize() * 0.75f);
        }
    }
    if (!isSelected) {
        return;
    }
    SetHighlighted(hearItButton, true);
    SetHighlighted(selectButton, true);
    SetHighlighted(viewItButton, true);
    if (CustomButton* select = selectButton.Get()) {
        if (!select->IsSelected()) {
            select->SetButtonSelected();
        }
        select->SetInteractability(false);
    }
}

void VariationController::SelectVariationHandler(bool /*forced*/) {
    SetHighlighted(hearItButton, true);
    SetHighlighted(selectButton, true);
    SetHighlighted(viewItButton, true);
    SelectVariation();
    if (SelectHandler) {
        SelectHandler();
    }
}

void VariationController::SelectVariation() {
    if (isSelected) {
        return;
    }
    isSelected = true;
    if (CustomButton* select = selectButton.Get()) {
        if (!select->IsSelected()) {
            select->SetButtonSelected();
        }
        // The chosen row cannot be unchosen by tapping it again.
        select->SetInteractability(false);
    }
    UpdateAppearance();
    SettingsManager* hub = SettingsManager::Instance();
    if (hub != nullptr && data != nullptr &&
        (hub->CurrentVariationData() == nullptr || hub->CurrentVariationData()->SKU != data->SKU)) {
        // Open range panels offer the old variation's beats: they close unapplied.
        if (MainSceneActivator* main = MainSceneActivator::Instance()) {
            main->CloseRangePanels();
        }
        hub->UpdateCurrentVariation(data->SKU);
        if (SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance()) {
            spinners->RefreshSpinners();
        }
    }
    if (DeselectHandler) {
        DeselectHandler(*this);
    }
}

void VariationController::DeselectVariation() {
    SetHighlighted(hearItButton, false);
    SetHighlighted(selectButton, false);
    SetHighlighted(viewItButton, false);
    if (Selected(hearItButton)) {
        hearItButton->ResetButton();
        StopPlaying();
    }
    if (isSelected) {
        isSelected = false;
        if (CustomButton* select = selectButton.Get()) {
            select->SetInteractability(true);
            UpdateAppearance();
            select->ResetButton();
        } else {
            UpdateAppearance();
        }
    }
}

void VariationController::VariationHearItHandler() {
    if (!isSelected) {
        SelectVariationHandler(false);
    }
    if (!Selected(hearItButton)) {
        StopPlaying();
    } else if (GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance();
               globalLogic != nullptr && data != nullptr) {
        globalLogic->PreviewVariation(*data);
    }
}

void VariationController::VariationViewItHandler() {
    if (ViewItHandler) {
        ViewItHandler(*this);
    }
    if (data == nullptr) {
        return;
    }
    if (!ShowViewIt) {
        platform::Log::Error(
            fmt::format("VariationController [{}]: no view popup to show", Object().Name()));
        return;
    }
    const SettingsManager* hub = SettingsManager::Instance();
    ShowViewIt(hub != nullptr ? hub->PackNameForVariation(data) : std::string(), *data);
}

void VariationController::RemoveHandler() {
    if (Selected(hearItButton)) {
        hearItButton->ResetButton();
        StopPlaying();
    }
}

void VariationController::UpdateAppearance() {
    const TamboroColour text = isSelected ? TamboroColour::Yellow : TamboroColour::White;
    const TamboroColour outline = isSelected ? TamboroColour::Yellow : TamboroColour::White50;
    if (platform::Label* title = titleLabel.Get()) {
        title->SetColour(Palette(text));
    }
    if (platform::Label* detail = detailLabel.Get()) {
        detail->SetColour(Palette(text));
    }
    if (platform::SpriteImage* dot = dotImage.Get()) {
        dot->SetColour(Palette(text));
    }
    if (platform::SpriteImage* border = borderImage.Get()) {
        border->SetColour(Palette(outline));
    }
}

} // namespace tamboro
