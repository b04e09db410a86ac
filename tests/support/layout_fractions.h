#pragma once

// Places of the app's reference layout as the fractions of the screen a script taps, so
// the tests follow the layout numbers instead of copies of them.

#include "app/scenes/main_screen_layout.h"

namespace tamboro::test_support {

/// A reference x (pixels of the 1080-wide layout) as a fraction of the screen's width.
constexpr double FractionX(float x) {
    return static_cast<double>(x) / layout::REFERENCE_WIDTH;
}
/// A reference y (pixels of the 1920-high layout) as a fraction of the screen's height.
constexpr double FractionY(float y) {
    return static_cast<double>(y) / layout::REFERENCE_HEIGHT;
}
/// x of the middle of secondary slot `slot` (0 left, 1 right) of the main screen.
constexpr float SecondaryCentreX(int slot) {
    return layout::SecondaryLeftX(slot) + layout::SECONDARY_WIDTH * 0.5f;
}

} // namespace tamboro::test_support
