/*
 * Fills up to three labels from the settings singleton: the variation's name, its pack's title in
 * capitals and its tempo. Each label is optional, and without the singleton the texts already
 * shown stay as they are.
 */
#include "app/screens/pack_label_controller.h"

#include "app/profile/settings_manager.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace tamboro {
namespace {

// Taking each byte as unsigned char matters: toupper is undefined for negative values, which bytes
// above 127 can have.
std::string Capitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

void PackLabelController::UpdateLabels() {
    const SettingsManager* hub = SettingsManager::Instance();
    if (hub == nullptr) {
        return;
    }
    const VariationData* variation = hub->CurrentVariationData();
    if (platform::Label* name = variationName.Get()) {
        name->SetText(variation != nullptr ? variation->variationName : std::string());
    }
    if (platform::Label* pack = packName.Get()) {
        pack->SetText(Capitals(hub->CurrentPackName()));
    }
    // Rounds to the nearest whole number: 92.6 shows as 93.
    if (platform::Label* shown = tempo.Get()) {
        // Hear it plays the bar at the variation's own tempo, in quarter notes.
        shown->SetText(
            variation != nullptr
                ? fmt::format("\u2669 = {}", static_cast<int>(std::lround(variation->hearItBpm)))
                : std::string());
    }
}

} // namespace tamboro
