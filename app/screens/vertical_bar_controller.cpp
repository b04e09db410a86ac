/*
 * Switches a slot line between its counting and its sticking label, and flashes it only while a
 * switched-on label has text.
 */
#include "app/screens/vertical_bar_controller.h"

namespace tamboro {

// The other label is hidden first, even when the count label is missing, so the two update methods
// never leave both showing.
void VerticalBarController::UpdateCountLabel(std::string labelText, float fontSize) {
    if (platform::Label* sticking = stickinglabel.Get()) {
        sticking->Object().SetActive(false);
    }
    if (platform::Label* count = countlabel.Get()) {
        count->Object().SetActive(true);
        count->SetText(std::move(labelText));
        count->SetFontSize(fontSize);
    }
}

void VerticalBarController::UpdateStickingLabel(std::string labelText) {
    if (platform::Label* count = countlabel.Get()) {
        count->Object().SetActive(false);
    }
    if (platform::Label* sticking = stickinglabel.Get()) {
        sticking->Object().SetActive(true);
        sticking->SetText(std::move(labelText));
    }
}

bool VerticalBarController::ShowsText() const {
    for (const platform::Ref<platform::Label>& ref : {countlabel, stickinglabel}) {
        // ActiveSelf reads the label's own switch, so a label under a hidden parent still counts
        // as shown.
        if (const platform::Label* label = ref.Get();
            label != nullptr && label->Object().ActiveSelf() && !label->Text().empty()) {
            return true;
        }
    }
    return false;
}

void VerticalBarController::FlashLabel() {
    // A chip under an empty label would read as a stroke on a rest.
    if (!ShowsText()) {
        return;
    }
    if (platform::Animator* flash = animator.Get()) {
        flash->SetTrigger(FLASH_TRIGGER);
    }
}

} // namespace tamboro
