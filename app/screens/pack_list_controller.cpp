/*
 * Builds the chooser's pack rows under the content view, keeps one variation row chosen across
 * them and scrolls that row into view. Setup instantiates the rows and raises a flag; the next
 * LateUpdate measures the laid-out rows and scrolls. The rows call back into the list through the
 * handlers given to them, and those handlers walk activePacks, which therefore has to match the
 * live rows.
 */
#include "app/screens/pack_list_controller.h"

#include "app/profile/settings_manager.h"
#include "platform/canvas.h"
#include "platform/log.h"
#include "platform/scroll_view.h"

#include <algorithm>
#include <fmt/format.h>

namespace tamboro {

// Forgets the old rows but does not destroy them, so ClearPacks has to run before a second setup
// or the old rows stay in the content view beside the new ones.
void PackListController::SetupPacks() {
    activePacks.clear();
    if (const SettingsManager* hub = SettingsManager::Instance()) {
        AddPacks(hub->AllPacks());
    }
    // Halting leftover movement first keeps it from carrying the list away from the top, which is
    // position 1.
    if (platform::ScrollView* list = scrollRect.Get()) {
        list->StopMovement();
        list->SetVerticalNormalizedPosition(1.0f);
    }
    revealPending = true;
}

void PackListController::LateUpdate() {
    if (revealPending) {
        // Lowered before the reveal, so the list is moved once per setup and later scrolling by
        // hand is left alone.
        revealPending = false;
        RevealChosenRow();
    }
}

// Returns the first selected row in list order. Collapsed packs hold no variation rows, so the
// result is null unless an expanded pack has a selected one.
const VariationController* PackListController::ChosenRow() const {
    for (const platform::Ref<PackObjectController>& held : activePacks) {
        if (const PackObjectController* pack = held.Get()) {
            for (const platform::Ref<VariationController>& row : pack->activeVariations) {
                if (const VariationController* variation = row.Get();
                    variation != nullptr && variation->isSelected) {
                    return variation;
                }
            }
        }
    }
    return nullptr;
}

void PackListController::RevealChosenRow() {
    platform::ScrollView* list = scrollRect.Get();
    const platform::SceneObject* content = contentView.Get();
    const VariationController* chosen = ChosenRow();
    if (list == nullptr || content == nullptr || chosen == nullptr) {
        return;
    }
    const auto* rowRect = chosen->Object().GetComponent<platform::RectTransform>();
    const auto* contentRect = content->GetComponent<platform::RectTransform>();
    const auto* viewRect = list->viewport ? list->viewport.Get()
                                          : list->Object().GetComponent<platform::RectTransform>();
    platform::Canvas* canvas = rowRect != nullptr ? rowRect->RootCanvas() : nullptr;
    if (contentRect == nullptr || viewRect == nullptr || canvas == nullptr) {
        return;
    }
    // The rows may be newly made, so their bounds mean nothing until a layout pass has run.
    canvas->Layout();
    // Distances below the content's top edge do not change as the list scrolls.
    const platform::LayoutRect row = rowRect->CanvasBounds();
    const platform::LayoutRect all = contentRect->CanvasBounds();
    const float viewHeight = viewRect->CanvasBounds().Height();
    const float scrollable = all.Height() - viewHeight;
    // Y grows upwards, so this is how far the row's bottom edge lies below the content's top.
    const float rowBottom = all.max.y - row.min.y;
    // Returning when nothing can scroll also keeps the division below from dividing by zero.
    if (scrollable <= 0.0f || rowBottom <= viewHeight) {
        return; // the chosen row already shows with the list at its top
    }
    // The row stands a little above the bottom edge, so the row under it peeks out.
    const float offset = std::min(scrollable, rowBottom - viewHeight + row.Height() / 2);
    // With content 1000 high, a view of 400 and a row 60 high whose bottom lies at 700, scrollable
    // is 600, the offset is 700 - 400 + 30 = 330 and the position is 1 - 0.55 = 0.45.
    list->SetVerticalNormalizedPosition(1.0f - offset / scrollable);
}

// Each row keeps a pointer to its PackData, so the elements of `packs` must outlive the rows and
// must not move in memory.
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
        // Has to be set before UpdateWithData, which may expand the row at once and copy this
        // callback into its variation rows.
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
        // Destroyed children stay in the list until the frame ends, so those already waiting are
        // passed over.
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

// Runs when a variation row is chosen. The pack holding that row is not recoloured here, since its
// own SelectHandler highlights it; the other packs lose their highlight, and every other variation
// row, siblings included, is deselected.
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

// Silences the rows before the view popup takes over; opening that popup goes through ShowViewIt
// instead.
void PackListController::ViewItHandler(VariationController& /*selected*/) {
    StopPreviews();
}

// Reaches the rows of expanded packs only, which is enough because Collapse calls RemoveHandler on
// the rows it removes.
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
