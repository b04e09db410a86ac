#include "app/notation/eighth_tail.h"

#include "app/notation/flag_outline.h"

namespace tamboro {

const std::shared_ptr<const platform::Mesh2D>& EighthTail::Outline() {
    // Filled once per process and never changed: every flag draws the same outline.
    static const std::shared_ptr<const platform::Mesh2D> outline =
        FillFlagOutline("EighthTail", PATH_DATA);
    return outline;
}

void EighthTail::Awake() {
    ApplyFlagOutline(*this, "EighthTail", Outline());
}

} // namespace tamboro
