/*
 * Writes a spinner panel's number into its label, and does nothing while none is set.
 */
#include "app/spinners/spinner_face_bpm.h"

#include "platform/ui.h"

#include <fmt/format.h>

namespace tamboro {

void SpinnerFaceBPM::UpdateNumber(int number) {
    if (platform::TextMesh* label = numberText.Get()) {
        label->SetText(fmt::format("{0}", number));
    }
}

} // namespace tamboro
