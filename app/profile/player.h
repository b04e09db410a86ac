#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamboro {

/// Everything the app remembers about the player between launches. The fields are, in
/// this order, the members of the stored JSON object.
struct Player {
    std::int32_t metroSpeed = 90;
    std::int32_t metroSpeedStyle = 0;
    bool isMetroLineEnabled = true;
    bool isMetroClickEnabled = true;
    bool isDrumFlashEnabled = true;
    bool isDrumsEnabled = true;
    bool isSwingEnabled = false;
    bool isStickingEnabled = false;
    bool isLeftHandSticking = false;
    std::string currentVariationSKU = "RFV01";
    std::vector<std::int32_t> currentPickerSettings{0, 0, 0, 0};
    bool isFtueComplete = false;

    template <class Visitor>
    void VisitFields(Visitor& visit) {
        visit("metroSpeed", metroSpeed);
        visit("metroSpeedStyle", metroSpeedStyle);
        visit("isMetroLineEnabled", isMetroLineEnabled);
        visit("isMetroClickEnabled", isMetroClickEnabled);
        visit("isDrumFlashEnabled", isDrumFlashEnabled);
        visit("isDrumsEnabled", isDrumsEnabled);
        visit("isSwingEnabled", isSwingEnabled);
        visit("isStickingEnabled", isStickingEnabled);
        visit("isLeftHandSticking", isLeftHandSticking);
        visit("currentVariationSKU", currentVariationSKU);
        visit("currentPickerSettings", currentPickerSettings);
        visit("isFtueComplete", isFtueComplete);
    }

    /// A diagnostic text of every field, for inspection while debugging.
    std::string ToString() const;
};

} // namespace tamboro
