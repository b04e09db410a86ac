/*
 * Runs one row of a variation list: it fills the texts, keeps the chosen state in step with
 * buttons and colours, and starts or stops the preview. UpdateWithVariationData has to come first,
 * since it stores the pointer that choosing, hearing and viewing read; the row does not own that
 * data, which must outlive it. Both the select and the hear-it handler go through SelectVariation,
 * which makes the variation the current one in the settings and then hands the row to
 * DeselectHandler. The hear-it button's own selection marks whether this row is the one
 * previewing.
 */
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

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro {
namespace {

/// The tempo and lesson line shrinks no further than this (layout units) and is cut instead.
constexpr float SMALLEST_DETAIL_SIZE = 30.0f;

// Without a settings manager the colour is all zeros, alpha included, so tinted parts turn
// transparent.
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

// A missing button counts as not selected, so callers may use the reference directly once this
// returns true.
bool Selected(const platform::Ref<CustomButton>& button) {
    const CustomButton* control = button.Get();
    return control != nullptr && control->IsSelected();
}

// The byte offsets where the UTF-8 code points of `text` start.
std::vector<std::size_t> CodePointStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a code point.
        // "A·" is the bytes 41 C2 B7 and gives the offsets 0 and 1, so a cut at an offset never
        // splits a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
            starts.push_back(i);
        }
    }
    return starts;
}

// A long line steps down in size to `smallest`; what still does not fit its one line beside
// the buttons ends in "…" after its last whole word that fits, never under the buttons.
void FitOnOneLine(platform::Label& label, float smallest) {
    const auto* rect = label.Object().GetComponent<platform::RectTransform>();
    platform::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    if (canvas == nullptr) {
        return;
    }
    // The width is read only after a layout pass, as it could otherwise be stale or still zero.
    canvas->Layout();
    const float room = rect->Size().x;
    if (!(room > 0.0f)) {
        return;
    }
    // The size drops in steps of 2: from 40 with a floor of 30 it tries 38, 36, 34, 32 and 30,
    // stopping as soon as the text fits.
    while (label.FontSize() > smallest && label.PreferredSize().x > room) {
        label.SetFontSize(label.FontSize() - 2.0f);
    }
    const std::string full = label.Text();
    const std::vector<std::size_t> starts = CodePointStarts(full);
    // Each pass cuts the full text anew, one code point shorter than the last, so the "…" of an
    // earlier pass is never part of the next head.
    for (std::size_t kept = starts.size(); kept > 0 && label.PreferredSize().x > room; --kept) {
        std::string head = full.substr(0, starts[kept - 1]);
        // Whole words only, and no separator left hanging before the "…".
        if (full[starts[kept - 1]] != ' ') {
            // With no space in the head, rfind returns npos, the largest size, and min leaves the
            // head as it is: a single long word is cut between characters.
            head.resize(std::min(head.size(), head.rfind(' ')));
        }
        // Removing one tail can expose another, so this repeats until a pass removes nothing. "92
        // BPM · Eig" is first cut to "92 BPM ·", then loses the dot, then the space, and ends as
        // "92 BPM".
        for (bool trimmed = true; trimmed;) {
            trimmed = false;
            for (const std::string_view tail : {" ", ",", "\u00B7"}) {
                if (head.ends_with(tail)) {
                    head.resize(head.size() - tail.size());
                    trimmed = true;
                }
            }
        }
        label.SetText(head + "\u2026");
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
    if (platform::Label* title = titleLabel.Get()) {
        // The floor is worked out from the size before any shrinking, so it stays fixed while the
        // loop runs.
        FitOnOneLine(*title, title->FontSize() * 0.75f);
    }
    if (platform::Label* detail = detailLabel.Get()) {
        FitOnOneLine(*detail, SMALLEST_DETAIL_SIZE);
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

// SelectHandler runs even when the row is already chosen, because only SelectVariation returns
// early in that case.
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
    // Set before any handler is called, so a call that comes back into this method returns at
    // once.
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
    // Choosing the variation that is already current, compared by SKU, leaves range panels,
    // settings and spinners alone; DeselectHandler below still runs.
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
    // Playback stops only if this row's hear-it button is on, so deselecting a silent row does not
    // cut off a preview started elsewhere.
    if (Selected(hearItButton)) {
        hearItButton->ResetButton();
        StopPlaying();
    }
    if (isSelected) {
        isSelected = false;
        if (CustomButton* select = selectButton.Get()) {
            // Lifts the lock set in SelectVariation; without this the row could not be chosen by
            // tapping again.
            select->SetInteractability(true);
            UpdateAppearance();
            select->ResetButton();
        } else {
            UpdateAppearance();
        }
    }
}

// Choosing comes before playing: if it deselects a row that was previewing, that row's StopPlaying
// runs before the new preview starts and cannot silence it.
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
    // Calling an empty std::function throws, so a row without a popup logs its object's name and
    // gives up.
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

// A chosen row is yellow throughout; otherwise texts and dot are white and the outline uses
// White50.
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
