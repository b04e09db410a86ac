#pragma once

#include "app/model/pack_data.h"
#include "app/screens/pack_object_controller.h"
#include "platform/engine.h"

#include <functional>
#include <string>
#include <vector>

namespace tamboro::platform {
class RectTransform;
class ScrollView;
} // namespace tamboro::platform

namespace tamboro {

/// The pack chooser's list: one row per pack of the catalogue, built each time the popup
/// opens and torn down when it closes, so it always opens on the current variation (its
/// pack highlighted and expanded). It keeps one variation row chosen across all packs.
class PackListController : public platform::Component {
public:
    // Authored references.
    platform::Ref<platform::ScrollView> scrollRect;
    platform::Ref<platform::SceneObject> contentView;
    platform::Template<PackObjectController> packTemplate;
    /// The main screen's RefreshPackLabel, called after every choice.
    std::function<void()> RefreshPackLabel;
    /// The popup menu's SetupAndShowViewItController, handed to every variation row.
    std::function<void(const std::string& packName, const VariationData& data)> ShowViewIt;

    std::vector<platform::Ref<PackObjectController>> activePacks;

    void SetupPacks();
    void ClearPacks();
    void RefreshPacks();
    /// Stops a preview played from any row and un-presses that row's hear-it button.
    void StopPreviews();

protected:
    void OnEnable() override { SetupPacks(); }
    void OnDisable() override { ClearPacks(); }
    /// Scrolls the chosen row into view once the rows built on opening are laid out.
    void LateUpdate() override;

private:
    void AddPacks(const std::vector<PackData>& packs);
    void DeselectHandler(VariationController& selected);
    void ViewItHandler(VariationController& selected);
    const VariationController* ChosenRow() const;
    void RevealChosenRow();

    bool revealPending = false;
};

} // namespace tamboro
