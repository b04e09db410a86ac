/*
 * Runs the press, release and drag handling of a button and paints its elements from the palette.
 * A press only previews the secondary colours; ReleaseStep decides whether the selection flips and
 * then repaints from isSelected. SetButtonSelected and ResetButton go through that same step by
 * pretending the pointer is over the button. Painting ends in UpdateButton, which picks one of
 * four colour groups from the selected and highlighted flags. Awake has to find the platform
 * button first, since without it IgnoresInput holds back presses and releases.
 */
#include "app/ui/custom_button.h"

#include "app/profile/settings_manager.h"
#include "platform/log.h"
#include "platform/scroll_view.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace tamboro {
namespace {

// The hub is looked up anew for each paint, so a button painted before the hub exists stays clear
// until its next repaint.
glm::vec4 PaletteColour(TamboroColour colour) {
    const SettingsManager* hub = SettingsManager::Instance();
    return hub != nullptr ? hub->ColourForEnum(static_cast<int>(colour)) : glm::vec4(0.0f);
}

} // namespace

void CustomButton::Awake() {
    if (platform::Button* found = Object().GetComponent<platform::Button>()) {
        button = found->SelfRef<platform::Button>();
    } else {
        platform::Log::Error(
            fmt::format("CustomButton '{}' must be attached to a platform button; switched off",
                        Object().Name()));
        Object().SetActive(false);
    }
    UpdateButton(false);
}

void CustomButton::SetInteractability(bool interactable) {
    if (platform::Button* platformButton = button.Get()) {
        platformButton->SetInteractable(interactable);
    }
}

// Repaints from the settled selection, so a highlight change during a press ends the pressed
// preview.
void CustomButton::SetButtonHighlighted(bool highlighted) {
    isHighlighted = highlighted;
    UpdateButton(isSelected);
}

// ReleaseStep flips only with the pointer over the button, so the flag is raised for the call and
// then cleared. A second call flips back, unless willLockSelected holds the selection.
void CustomButton::SetButtonSelected() {
    pointerOnButton = true;
    ReleaseStep(false);
    pointerOnButton = false;
}

void CustomButton::ResetButton() {
    // ReleaseStep toggles, so without this exit a reset would select an unselected button.
    if (!isSelected) {
        return;
    }
    // A locked selection makes IgnoresInput true and would stop the step, so the lock is lifted
    // for the call and put back afterwards.
    const bool locks = std::exchange(willLockSelected, false);
    pointerOnButton = true;
    ReleaseStep(false);
    pointerOnButton = false;
    willLockSelected = locks;
}

void CustomButton::UpdateDragEvents(
    const std::vector<platform::Ref<platform::SceneObject>>& objects,
    const std::vector<std::string>& targetTypes) {
    if (!dragEvents) {
        return;
    }
    const bool wantsScrollViews = std::find(targetTypes.begin(), targetTypes.end(),
                                            platform::ScrollView::kTypeName) != targetTypes.end();
    // Objects that are gone or have no scroll view are passed over. With no match the list stays
    // empty and the callbacks below do nothing.
    std::vector<platform::DragRelay::Target> targets;
    for (const platform::Ref<platform::SceneObject>& object : objects) {
        platform::SceneObject* target = object.Get();
        if (target == nullptr || !wantsScrollViews) {
            continue;
        }
        if (platform::ScrollView* view = target->GetComponent<platform::ScrollView>()) {
            targets.push_back(view->RelayTarget());
        }
    }
    // Each callback holds its own copy of the list, because it runs after this method has
    // returned.
    dragEvents->SetTarget({.beginDrag =
                               [targets](glm::vec2 p) {
                                   for (const auto& t : targets) {
                                       t.beginDrag(p);
                                   }
                               },
                           .drag =
                               [targets](glm::vec2 p) {
                                   for (const auto& t : targets) {
                                       t.drag(p);
                                   }
                               },
                           .endDrag =
                               [targets](glm::vec2 p) {
                                   for (const auto& t : targets) {
                                       t.endDrag(p);
                                   }
                               }});
}

platform::PointerEventSet CustomButton::HandledPointerEvents() const {
    const platform::PointerEventSet press{platform::PointerEvent::Down, platform::PointerEvent::Up,
                                          platform::PointerEvent::Enter,
                                          platform::PointerEvent::Exit};
    // Without a relay a drag goes on to whatever drags above the button (a list), which
    // then ends the press.
    return dragEvents ? press | platform::PointerEventSet::Dragging() : press;
}

bool CustomButton::IgnoresInput() const {
    const platform::Button* platformButton = button.Get();
    // The lock counts only once the button is selected, so the tap that selects it still gets
    // through.
    return (willLockSelected && isSelected) || platformButton == nullptr ||
           !platformButton->IsInteractable();
}

void CustomButton::OnPointerEnter(const platform::PointerEventData&) {
    pointerOnButton = true;
}

void CustomButton::OnPointerExit(const platform::PointerEventData&) {
    pointerOnButton = false;
}

void CustomButton::OnPointerDown(const platform::PointerEventData&) {
    if (IgnoresInput()) {
        return;
    }
    UpdateButton(true);
}

void CustomButton::OnPointerUp(const platform::PointerEventData& data) {
    ReleaseStep(data.dragging);
}

// Repaints even when nothing flips, since the press left the secondary colours on: an unselected
// button released outside has pointerOnButton false, keeps isSelected false and returns to its
// primary colours.
void CustomButton::ReleaseStep(bool endsDrag) {
    if (IgnoresInput()) {
        return;
    }
    // A release that ends a drag was a scroll, not a tap: the platform button gives no
    // click for it, so the selection must not flip either.
    if (pointerOnButton && isSelectable && !endsDrag) {
        isSelected = !isSelected;
        UpdateButtonVisuals();
    }
    UpdateButton(isSelected);
}

void CustomButton::OnBeginDrag(const platform::PointerEventData& data) {
    const platform::Button* platformButton = button.Get();
    if (pointerOnButton && platformButton != nullptr && platformButton->IsInteractable()) {
        // A drag is not a tap, so the pressed preview is dropped here without touching isSelected.
        UpdateButton(false);
    }
    if (dragEvents) {
        dragEvents->BeginDrag(data.position);
    }
}

void CustomButton::OnDrag(const platform::PointerEventData& data) {
    if (dragEvents) {
        dragEvents->Drag(data.position);
    }
}

void CustomButton::OnEndDrag(const platform::PointerEventData& data) {
    if (dragEvents) {
        dragEvents->EndDrag(data.position);
    }
}

// Swaps the shown and alternate values, so no record is needed of which is which: with caption A
// and alternate B, one flip shows B and stores A, and the next restores A. An empty alternate
// means no swap.
void CustomButton::UpdateButtonVisuals() {
    if (platform::SpriteImage* icon = iconImage.Get(); icon != nullptr && !alternateIcon.Empty()) {
        platform::Sprite current = icon->GetSprite();
        icon->SetSprite(std::exchange(alternateIcon, std::move(current)));
    }
    if (platform::Label* caption = label.Get(); caption != nullptr && !alternateLabelText.empty()) {
        std::string current = caption->Text();
        caption->SetText(std::exchange(alternateLabelText, std::move(current)));
    }
}

void CustomButton::UpdateButton(bool selected) {
    struct Group {
        TamboroColour icon, label, background, border;
    };
    // Values are filled by position, so each row must follow the order icon, label, background,
    // border declared in Group.
    const Group group =
        selected
            ? (isHighlighted
                   ? Group{secondaryHighlightedIconColour, secondaryHighlightedLabelColour,
                           secondaryHighlightedBackgroundColour, secondaryHighlightedBorderColour}
                   : Group{secondaryIconColour, secondaryLabelColour, secondaryBackgroundColour,
                           secondaryBorderColour})
            : (isHighlighted
                   ? Group{primaryHighlightedIconColour, primaryHighlightedLabelColour,
                           primaryHighlightedBackgroundColour, primaryHighlightedBorderColour}
                   : Group{primaryIconColour, primaryLabelColour, primaryBackgroundColour,
                           primaryBorderColour});
    if (platform::SpriteImage* icon = iconImage.Get()) {
        icon->SetColour(PaletteColour(group.icon));
    }
    if (platform::Label* caption = label.Get()) {
        caption->SetColour(PaletteColour(group.label));
    }
    if (platform::SpriteImage* background = backgroundImage.Get()) {
        background->SetColour(PaletteColour(group.background));
    }
    if (platform::SpriteImage* border = borderImage.Get()) {
        border->SetColour(PaletteColour(group.border));
    }
}

} // namespace tamboro
