#pragma once

#include "app/model/variation_data.h"
#include "platform/component.h"

#include <functional>
#include <string>

namespace tamboro::platform {
class Label;
class ScrollView;
class SpriteImage;
} // namespace tamboro::platform

namespace tamboro {

class CustomButton;

/// One variation row of the pack chooser: its name, a line of its tempo and what it trains,
/// a selection dot and outline, hear-it and view-it buttons, and the select button that the
/// whole row is (a tap on the row chooses it).
/// @code
///   row.UpdateWithVariationData(variation, list.scrollRect);
///   row.SelectVariationHandler(true); // chosen: yellow, select button locked
/// @endcode
class VariationController : public platform::Component {
public:
    // Authored references.
    platform::Ref<platform::Label> titleLabel;
    platform::Ref<platform::Label> detailLabel; // "92 BPM · Eighth-note grid"
    platform::Ref<platform::SpriteImage> dotImage;
    platform::Ref<platform::SpriteImage> borderImage;
    platform::Ref<CustomButton> selectButton;
    platform::Ref<CustomButton> hearItButton;
    platform::Ref<CustomButton> viewItButton;

    // Set by the pack row.
    std::function<void()> SelectHandler;
    std::function<void(VariationController&)> ViewItHandler;
    std::function<void(VariationController&)> DeselectHandler;
    /// Opens the view popup for a variation of a pack; the popup menu's
    /// SetupAndShowViewItController, handed down by the list.
    std::function<void(const std::string& packName, const VariationData& data)> ShowViewIt;

    bool isSelected = false;
    const VariationData* data = nullptr;

    void UpdateWithVariationData(const VariationData& variation,
                                 const platform::Ref<platform::ScrollView>& scrollRect);
    /// Bound to the select button; `forced` has no effect.
    void SelectVariationHandler(bool forced);
    /// Bound to the hear-it button, after the button flipped its own selection.
    void VariationHearItHandler();
    /// Bound to the view-it button.
    void VariationViewItHandler();
    void DeselectVariation();
    /// Stops a preview started from this row and resets its hear-it button.
    void RemoveHandler();

protected:
    /// A row chosen while its window was still being built (the current variation when the
    /// chooser opens) is chosen before its buttons have woken, which resets their look; it
    /// is put back before the row's first frame.
    void Start() override;

private:
    void SelectVariation();
    void UpdateAppearance();
};

} // namespace tamboro
