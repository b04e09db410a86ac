#include "app/screens/pack_list_controller.h"

#include "app/profile/settings_manager.h"
#include "platform/log.h"
#include "platform/scroll_view.h"

#include <fmt/format.h>

namespace tamboro {

void PackListController::SetupPacks() {
    activePacks.clear();
    if (const SettingsManager* hub = SettingsManager::Instance()) {
        AddPacks(hub->AllPacks());
    }
    if (platform::ScrollView* list = scrollRect.Get()) {
        list->StopMovement();
        list->SetVerticalNormalizedPosition(1.0f);
    }
}

void PackListController::AddPacks(const std::vector<PackData>& packs) {
    platform::SceneObject* content = contentView.Get();
    if (content == nullptr || !packTemplate) {
        platform::Log::Error(fmt::format(
            "PackListController [{}]: no content view or pack row template", Object().Name()));
        return;
    }
    for (const PackData& pack : packs) {
        PackObjectController& row = GetEngine().Instantiate(packTemplate, *content);
        row.Object().SetName(pack.packTitle);
        row.ShowViewIt = ShowViewIt;
        row.UpdateWithData(
            pack, [this](VariationController& selected) { DeselectHandler(selected); },
            [this](VariationController& selected) { ViewItHandler(selected); }, scrollRect);
        activePacks.push_back(row.SelfRef<PackObjectController>());
    }
}

void PackListController::ClearPacks() {
    activePacks.clear();
    platform::SceneObject* content = contentView.Get();
    if (content == nullptr) {
        return;
    }
    for (const auto& child : content->Children()) {
        if (!child->IsDestroyPending()) {
            child->SetActive(false);
            GetEngine().Destroy(*child);
        }
    }
}

void PackListController::RefreshPacks() {
    ClearPacks();
    SetupPacks();
}

void PackListController::DeselectHandler(VariationController& selected) {
    if (RefreshPackLabel) {
        RefreshPackLabel();
    }
    for (const platform::Ref<PackObjectController>& held : activePacks) {
        PackObjectController* pack = held.Get();
        if (pack == nullptr) {
            continue;
        }
        if (!pack->Holds(selected)) {
            pack->PackSelectedHandler(false);
        }
        for (const platform::Ref<VariationController>& row : pack->activeVariations) {
            if (VariationController* variation = row.Get();
                variation != nullptr && variation != &selected) {
                variation->DeselectVariation();
            }
        }
    }
}

void PackListController::ViewItHandler(VariationController& /*selected*/) {
    StopPreviews();
}

void PackListController::StopPreviews() {
    for (const platform::Ref<PackObjectController>& held : activePacks) {
        if (PackObjectController* pack = held.Get()) {
            for (const platform::Ref<VariationController>& row : pack->activeVariations) {
                if (VariationController* variation = row.Get()) {
                    variation->RemoveHandler();
                }
            }
        }
    }
}

} // namespace tamboro
