/*
 * Shows one pack as a title row that can open into a list of variation rows. UpdateWithData stores
 * the data and callbacks, paints the row, and opens it when the pack contains the current
 * variation. Expand passes those stored callbacks on to each variation row, so they have to be in
 * place before the row opens. Whether the row is open is read from the live children of
 * variationParent, not from a flag.
 */
#include "app/screens/pack_object_controller.h"

#include "app/profile/settings_manager.h"
#include "app/ui/tamboro_colour.h"
#include "platform/graphics.h"
#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>

namespace tamboro {
namespace {

// Without the settings singleton the colour is zero in all four channels, so alpha is zero too.
glm::vec4 Palette(TamboroColour colour) {
    const SettingsManager* hub = SettingsManager::Instance();
    return hub != nullptr ? hub->ColourForEnum(static_cast<int>(colour)) : glm::vec4(0.0f);
}

// Children waiting for the end-of-frame destroy no longer count.
std::size_t LiveChildren(const platform::SceneObject& parent) {
    return static_cast<std::size_t>(
        std::count_if(parent.Children().begin(), parent.Children().end(),
                      [](const auto& child) { return !child->IsDestroyPending(); }));
}

} // namespace

void PackObjectController::UpdateWithData(const PackData& data,
                                          std::function<void(VariationController&)> deselect,
                                          std::function<void(VariationController&)> viewIt,
                                          const platform::Ref<platform::ScrollView>& scrollRect) {
    packData = &data;
    DeselectHandler = std::move(deselect);
    ViewItHandler = std::move(viewIt);
    parentScrollRect = scrollRect;
    if (platform::Label* title = titleLabel.Get()) {
        title->SetText(data.packTitle);
        title->SetColour(Palette(TamboroColour::White));
    }
    if (platform::Label* count = countLabel.Get()) {
        const std::size_t grooves = data.variations.size();
        // Only a count of one takes the singular: "1 groove", but "0 grooves" and "6 grooves".
        count->SetText(fmt::format("{} groove{} \u203A", grooves, grooves == 1 ? "" : "s"));
    }
    // Painted as unselected first, so a row given new data does not keep an old highlight. The
    // toggle below opens the row only if it is collapsed; on an expanded row the same call would
    // close it.
    PackSelectedHandler(false);
    const SettingsManager* hub = SettingsManager::Instance();
    if (hub != nullptr && data.PackContainSelectedVariation(hub->CurrentVariationData())) {
        PackSelectedHandler(true);
        ToggleVariations();
    }
}

// Changes colours only: which variation is selected, and whether the row is expanded, stay as they
// are.
void PackObjectController::PackSelectedHandler(bool isSelected) {
    for (const platform::Ref<platform::Label>& text : {titleLabel, countLabel}) {
        if (platform::Label* label = text.Get()) {
            label->SetColour(Palette(isSelected ? TamboroColour::Black : TamboroColour::White));
        }
    }
    if (platform::SpriteImage* fill = background.Get()) {
        fill->SetColour(Palette(isSelected ? TamboroColour::Yellow : TamboroColour::Black));
    }
    if (platform::SpriteImage* stroke = backgroundStroke.Get()) {
        stroke->SetColour(Palette(isSelected ? TamboroColour::Yellow : TamboroColour::White50));
    }
}

// A pack without variations never counts as expanded. A row collapsed and reopened within one
// frame works, because the children awaiting destruction are ignored.
bool PackObjectController::IsExpanded() const {
    const platform::SceneObject* parent = variationParent.Get();
    return parent != nullptr && LiveChildren(*parent) > 0;
}

// Compares by address, so a reference whose row is gone does not match, and a collapsed pack holds
// nothing.
bool PackObjectController::Holds(const VariationController& row) const {
    return std::any_of(
        activeVariations.begin(), activeVariations.end(),
        [&row](const platform::Ref<VariationController>& held) { return held.Get() == &row; });
}

void PackObjectController::ToggleVariations() {
    if (IsExpanded()) {
        Collapse();
    } else {
        Expand();
    }
}

// Relies on variationParent being set, which IsExpanded has confirmed by the time ToggleVariations
// calls this.
void PackObjectController::Collapse() {
    activeVariations.clear();
    for (const auto& child : variationParent->Children()) {
        if (child->IsDestroyPending()) {
            continue;
        }
        // Ends a preview the row may be playing before the row goes away, as its hear-it button
        // goes with it.
        if (VariationController* row = child->GetComponent<VariationController>()) {
            row->RemoveHandler();
        }
        // Hidden at once, so the list closes up in this frame; freed at its end.
        child->SetActive(false);
        GetEngine().Destroy(*child);
    }
}

void PackObjectController::Expand() {
    platform::SceneObject* parent = variationParent.Get();
    if (parent == nullptr || packData == nullptr) {
        return;
    }
    if (!variationTemplate) {
        platform::Log::Error(
            fmt::format("PackObjectController [{}]: no variation row template", Object().Name()));
        return;
    }
    activeVariations.clear();
    const SettingsManager* hub = SettingsManager::Instance();
    // Matched by address in the loop below, so it must point into the same catalogue as packData;
    // an equal copy would select no row.
    const VariationData* current = hub != nullptr ? hub->CurrentVariationData() : nullptr;
    for (const VariationData& variation : packData->variations) {
        VariationController& row = GetEngine().Instantiate(variationTemplate, *parent);
        row.UpdateWithVariationData(variation, parentScrollRect);
        row.Object().SetName(variation.variationName);
        row.DeselectHandler = DeselectHandler;
        row.ViewItHandler = ViewItHandler;
        row.ShowViewIt = ShowViewIt;
        // Highlights this pack, while the DeselectHandler handed down from the list clears the
        // other packs.
        row.SelectHandler = [this] { PackVariationSelectedHandler(); };
        activeVariations.push_back(row.SelfRef<VariationController>());
        if (&variation == current) {
            // Comes last, once the row has its callbacks and is in activeVariations, so that
            // whatever the selection triggers finds both ready.
            row.SelectVariationHandler(true);
        }
    }
}

} // namespace tamboro
