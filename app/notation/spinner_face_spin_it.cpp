#include "app/notation/spinner_face_spin_it.h"

#include "app/notation/beat_lists.h"
#include "app/notation/beat_rows.h"
#include "platform/ui.h"

#include <fmt/format.h>

namespace tamboro {

void SpinnerFaceSpinIt::UpdateNumber(int number) {
    if (platform::TextMesh* label = numberText.Get()) {
        label->SetText(fmt::format("{0}", number));
    }
    if (const QuarterData* beat = CurrentBeat(isOdd, number - 1, Object().Name())) {
        UpdateBeat(*beat);
    }
}

void SpinnerFaceSpinIt::UpdatePreviewPanel(const QuarterData& data) {
    if (platform::TextMesh* label = numberText.Get()) {
        label->SetText("1");
    }
    if (platform::MeshRenderer* plate = background.Get()) {
        plate->SetEnabled(false);
    }
    UpdateBeat(data);
}

void SpinnerFaceSpinIt::UpdateBeat(const QuarterData& data) {
    DrawBeat({hihats, snares, kicks, rests, hihatRests, drumRows, tuplets}, data,
             SnaresExtended(data), Object().Name());
}

bool SpinnerFaceSpinIt::SnaresExtended(const QuarterData& data) const {
    return SnaresExtendedFor(spinnerType, data);
}

void SpinnerFaceSpinIt::SetLit(bool shownLit) {
    if (shownLit == lit) {
        return;
    }
    lit = shownLit;
    if (platform::MeshRenderer* plate = background.Get()) {
        plate->SetColour(shownLit ? litColour : paperColour);
    }
}

} // namespace tamboro
