/*
 * Builds a multi-line debugging text from the player record, with flags spelled "True" or "False"
 * and picker indexes joined by commas.
 */
#include "app/profile/player.h"

#include <fmt/format.h>

namespace tamboro {
namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

} // namespace

std::string Player::ToString() const {
    std::string pickers;
    // The comma goes in front of each entry but the first, so {0, 2, 1, 3} gives "0,2,1,3" and an
    // empty list gives an empty text.
    for (std::size_t i = 0; i < currentPickerSettings.size(); ++i) {
        if (i > 0) {
            pickers += ',';
        }
        pickers += std::to_string(currentPickerSettings[i]);
    }
    // The arguments fill the braces by position, so a new value needs its braces and its argument
    // at the same place.
    return std::string("Player data:\nMetro data:\n") +
           fmt::format("Speed: {} - Style: {} Line ON: {} Click ON: {}\n", metroSpeed,
                       metroSpeedStyle, BoolText(isMetroLineEnabled),
                       BoolText(isMetroClickEnabled)) +
           "Drum data: \n" +
           fmt::format("Drum flash ON: {} Drum sound ON: {} Swing ON: {} Sticking ON: {} Left "
                       "Handed: {}\n",
                       BoolText(isDrumFlashEnabled), BoolText(isDrumsEnabled),
                       BoolText(isSwingEnabled), BoolText(isStickingEnabled),
                       BoolText(isLeftHandSticking)) +
           fmt::format("FTUE - Is Complete: {}\n", BoolText(isFtueComplete)) +
           "Current Variation: " + currentVariationSKU + " - Picker settings: " + pickers;
}

} // namespace tamboro
