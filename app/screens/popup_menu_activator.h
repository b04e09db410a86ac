#pragma once

#include "app/model/variation_data.h"
#include "app/screens/popup_state.h"
#include "app/shell/scene_activation_behaviour.h"

#include <string>

namespace tamboro {

class CustomButton;
class PackListController;
class PreviewRendererController;
class ViewItController;

/// The popup menu window's activator: the one entry point through which the other windows
/// open and close the app's popups (settings, help, the pack chooser and the view popup).
/// The popups are states of one machine, so at most one is open at a time.
/// @code
///   PopupMenuActivator::Instance()->SettingsPressed(&settingsButton);
///   PopupMenuActivator::Instance()->HideSettings(); // leaving the play-along screen
/// @endcode
class PopupMenuActivator : public SceneActivationBehaviour<PopupMenuActivator> {
public:
    // Authored.
    platform::Ref<PopupState> SettingsState;
    platform::Ref<PopupState> HelpState;
    platform::Ref<PopupState> PackState;
    platform::Ref<PopupState> PracticeState;
    platform::Ref<PopupState> viewItState;
    /// The view popup's title: the variation it shows, when the popup has no content.
    platform::Ref<platform::Label> viewItTitle;
    /// The view popup's content and the renderer of its picture.
    platform::Ref<ViewItController> viewItController;
    platform::Ref<PreviewRendererController> rendererController;
    /// The pack chooser's list, whose rows play previews.
    platform::Ref<PackListController> packList;

    void Show(bool animated) override;

    void SettingsPressed(CustomButton* button);
    /// Closes the settings popup, without completion.
    void HideSettings();
    void HelpPressed(CustomButton* button);
    void ChangePackPressed(CustomButton* button);
    /// Opens the "Practice" popup: the practice log's minutes and best tempos.
    void PracticePressed(CustomButton* button);
    /// Opens the view popup for `data` of pack `packName`.
    void SetupAndShowViewItController(const std::string& packName, const VariationData& data);
    void HideViewItController();
    /// The name of the texture that shows `variation`'s notation, drawn at the size the view
    /// popup shows it in this window's pixels.
    std::string UpdateViewItRenderer(const VariationData& variation);
    /// Switches every preview camera off.
    void HideRenderers();
    /// The close control of a popup that plays sound: stops what plays.
    void DismissSoundPopup();
    /// Whether a popup stands in front of the screens (opening, open or closing).
    bool IsPopupInFront() const;
    /// Stops a preview played from the chooser's rows or the view popup, and un-presses
    /// the hear-it button that started it. Nothing else changes.
    void StopPreviews();

private:
    static void Open(const platform::Ref<PopupState>& state, CustomButton* button,
                     std::string_view what);
};

} // namespace tamboro
