/*
 * Resolves a beat index against the current variation, reached through the settings hub, and logs
 * the reason whenever it has no beat to give.
 */
#include "app/notation/beat_lists.h"

#include "app/profile/settings_manager.h"
#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

const QuarterData* CurrentBeat(bool isOdd, int index, std::string_view face) {
    const SettingsManager* hub = SettingsManager::Instance();
    // A missing hub and a missing variation both end as null here and share one log line.
    const VariationData* variation = hub != nullptr ? hub->CurrentVariationData() : nullptr;
    if (variation == nullptr) {
        platform::Log::Error(
            fmt::format("Beat face '{}': no current variation; beat [{}] not drawn", face, index));
        return nullptr;
    }
    const auto& list = isOdd ? variation->oddData : variation->evenData;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        platform::Log::Error(fmt::format(
            "Beat face '{}': beat [{}] is outside the {} {} beats of variation \"{}\"; not drawn",
            face, index, list.size(), isOdd ? "odd" : "even", variation->SKU));
        return nullptr;
    }
    // Points into the variation's own list, so the caller must not keep it past a change to that
    // list.
    return &list[static_cast<std::size_t>(index)];
}

} // namespace tamboro
