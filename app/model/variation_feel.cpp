/*
 * Turns a swing percentage into a fraction of the beat.
 */
#include "app/model/variation_feel.h"

#include <algorithm>

namespace tamboro {

double SwingFractionForPercent(std::int32_t percent) {
    if (percent == TRIPLET_SWING_PERCENT) {
        return 2.0 / 3.0;
    }
    // 80 is clamped to 75 and gives 0.75; 40 gives 0.5.
    return static_cast<double>(std::clamp(percent, STRAIGHT_SWING_PERCENT, DOTTED_SWING_PERCENT)) /
           100.0;
}

} // namespace tamboro
