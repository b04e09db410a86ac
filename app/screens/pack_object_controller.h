#pragma once

#include "app/model/pack_data.h"
#include "app/screens/variation_controller.h"
#include "platform/engine.h"

#include <functional>
#include <string>
#include <vector>

namespace tamboro::platform {
class Label;
class ScrollView;
class SpriteImage;
} // namespace tamboro::platform

namespace tamboro {

/// One pack row of the chooser: the pack's title and its count of grooves on a fill and
/// outline, and, while
/// expanded, one variation row per variation of the pack.
/// @code
///   row.UpdateWithData(pack, deselect, viewIt, list.scrollRect); // the current pack opens
///   row.ToggleVariations();                                       // collapse
/// @endcode
class PackObjectController : public platform::Component {
public:
    // Authored references.
    platform::Ref<platform::Label> titleLabel;
    platform::Ref<platform::Label> countLabel; // "6 grooves ›", right of the title
    platform::Ref<platform::SpriteImage> background;
    platform::Ref<platform::SpriteImage> backgroundStroke;
    platform::Ref<platform::SceneObject> variationParent;
    platform::Template<VariationController> variationTemplate;

    const PackData* packData = nullptr;
    std::function<void(VariationController&)> DeselectHandler;
    std::function<void(VariationController&)> ViewItHandler;
    /// Handed down to every variation row (see VariationController::ShowViewIt).
    std::function<void(const std::string& packName, const VariationData& data)> ShowViewIt;
    std::vector<platform::Ref<VariationController>> activeVariations;
    platform::Ref<platform::ScrollView> parentScrollRect;

    void UpdateWithData(const PackData& data, std::function<void(VariationController&)> deselect,
                        std::function<void(VariationController&)> viewIt,
                        const platform::Ref<platform::ScrollView>& scrollRect);
    /// Colours the row as the pack of the chosen variation, or not.
    void PackSelectedHandler(bool isSelected);
    /// Expands a collapsed row, collapses an expanded one.
    void ToggleVariations();
    bool IsExpanded() const;
    /// Whether `row` is one of this pack's variation rows.
    bool Holds(const VariationController& row) const;

private:
    void PackVariationSelectedHandler() { PackSelectedHandler(true); }
    void Collapse();
    void Expand();
};

} // namespace tamboro
