#pragma once

#include "platform/component.h"

namespace tamboro {

/// Base of every panel face on a spinner's drum. The spinner copies its own `isOdd` into
/// each face it creates; the pattern face uses it to choose the odd or the even beat list.
class SpinnerFace : public platform::Component {
public:
    bool isOdd = true;

    /// Shows the row value `value` (the spinner's minRow + row index). Number faces write
    /// it as text; the pattern face draws the beat numbered `value`.
    virtual void ShowValue(int value) { (void)value; }
};

} // namespace tamboro
