#include "app/notation/sixteenth_tail.h"

#include "app/notation/flag_outline.h"

namespace tamboro {

const std::shared_ptr<const platform::Mesh2D>& SixteenthTail::Outline() {
    // Filled once per process and never changed: every flag draws the same outline.
    static const std::shared_ptr<const platform::Mesh2D> outline =
        FillFlagOutline("SixteenthTail", PATH_DATA);
    return outline;
}

void SixteenthTail::Awake() {
    ApplyFlagOutline(*this, "SixteenthTail", Outline());
}

} // namespace tamboro
