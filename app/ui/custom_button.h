#pragma once

#include "app/ui/tamboro_colour.h"
#include "platform/button.h"
#include "platform/graphics.h"
#include "platform/pointer.h"
#include "platform/widgets.h"

#include <optional>
#include <string>
#include <vector>

namespace tamboro {

/// The app's push button. It sits beside a platform button, which keeps delivering the
/// click, and adds the app's look: up to four elements (icon, label, background, border)
/// coloured from palette colours named per state, a pressed look while a finger is down, an
/// optional selected state that a release over the button flips (and can lock), icon and
/// caption alternates swapped on each flip, and a drag relay that hands a drag starting on
/// the button to a surrounding scroll view.
///
/// Colours come from `SettingsManager::ColourForEnum`; without a settings hub every
/// element is transparent. The button takes drags only while it has a drag relay; without
/// one a drag that starts on it goes to the list around it, which ends the press (the
/// button returns to its resting look, and the release of a drag never flips the
/// selection).
/// @code
///   auto& lock = object.AddComponent<CustomButton>(); // beside a platform::Button
///   lock.isSelectable = true;
///   lock.iconImage = icon.SelfRef<platform::SpriteImage>();
///   lock.alternateIcon = {"icons/lock.svg"};
/// @endcode
class CustomButton : public platform::Component, public platform::PointerHandler {
public:
    bool isSelectable = false;
    bool willLockSelected = false;

    TamboroColour primaryBorderColour = TamboroColour::NotSet;
    TamboroColour primaryBackgroundColour = TamboroColour::NotSet;
    TamboroColour primaryLabelColour = TamboroColour::NotSet;
    TamboroColour primaryIconColour = TamboroColour::NotSet;
    TamboroColour secondaryBorderColour = TamboroColour::NotSet;
    TamboroColour secondaryBackgroundColour = TamboroColour::NotSet;
    TamboroColour secondaryLabelColour = TamboroColour::NotSet;
    TamboroColour secondaryIconColour = TamboroColour::NotSet;
    TamboroColour primaryHighlightedBorderColour = TamboroColour::NotSet;
    TamboroColour primaryHighlightedBackgroundColour = TamboroColour::NotSet;
    TamboroColour primaryHighlightedLabelColour = TamboroColour::NotSet;
    TamboroColour primaryHighlightedIconColour = TamboroColour::NotSet;
    TamboroColour secondaryHighlightedBorderColour = TamboroColour::NotSet;
    TamboroColour secondaryHighlightedBackgroundColour = TamboroColour::NotSet;
    TamboroColour secondaryHighlightedLabelColour = TamboroColour::NotSet;
    TamboroColour secondaryHighlightedIconColour = TamboroColour::NotSet;

    platform::Ref<platform::SpriteImage> iconImage;
    platform::Sprite alternateIcon;
    platform::Ref<platform::Label> label;
    std::string alternateLabelText;
    platform::Ref<platform::SpriteImage> borderImage;
    platform::Ref<platform::SpriteImage> backgroundImage;
    /// Set (emplace) to let UpdateDragEvents hand drags on to a scroll view.
    std::optional<platform::DragRelay> dragEvents;
    /// The platform button on the same object, found when the control is created.
    platform::Ref<platform::Button> button;
    bool pointerOnButton = false;

    bool IsSelected() const { return isSelected; }
    bool IsHighlighted() const { return isHighlighted; }

    void SetInteractability(bool interactable);
    void SetButtonHighlighted(bool isHighlighted);
    /// Flips a selectable button as a tap over it would.
    void SetButtonSelected();
    /// Deselects a selected button, also when it is locked.
    void ResetButton();
    /// Hands drags that start on the button to the components of `targetTypes` (by type
    /// name, "ScrollView") on `objects`. Does nothing without a drag relay.
    void UpdateDragEvents(const std::vector<platform::Ref<platform::SceneObject>>& objects,
                          const std::vector<std::string>& targetTypes);

    platform::PointerEventSet HandledPointerEvents() const override;
    void OnPointerDown(const platform::PointerEventData& data) override;
    void OnPointerUp(const platform::PointerEventData& data) override;
    void OnPointerEnter(const platform::PointerEventData& data) override;
    void OnPointerExit(const platform::PointerEventData& data) override;
    void OnBeginDrag(const platform::PointerEventData& data) override;
    void OnDrag(const platform::PointerEventData& data) override;
    void OnEndDrag(const platform::PointerEventData& data) override;

protected:
    void Awake() override;

private:
    bool IgnoresInput() const;
    void ReleaseStep(bool endsDrag);
    void UpdateButton(bool selected);
    void UpdateButtonVisuals();

    bool isSelected = false;
    bool isHighlighted = false;
};

} // namespace tamboro
