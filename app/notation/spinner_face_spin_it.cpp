/*
 * Draws a beat on a spinner panel, together with its row number and its plate. Spinner rows and
 * previews enter by different methods but meet in UpdateBeat, which draws the notation and then
 * places the number to suit it.
 */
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
    // Rows count from 1 and list elements from 0, so row 3 shows element 2. The label above is
    // already changed even when no beat is found.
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
    // This has to follow DrawBeat, because it goes by where the triplet mark stands and which of
    // its pieces are shown for this beat.
    PlaceNumber();
}

namespace {

bool AnyPieceShown(const TupletMark& mark) {
    for (const platform::Ref<platform::SceneObject>* piece :
         {&mark.bracket, &mark.shortBracket, &mark.number}) {
        if (const platform::SceneObject* object = piece->Get();
            object != nullptr && object->ActiveSelf()) {
            return true;
        }
    }
    return false;
}

} // namespace

// On stems that reach the kick's beam line and moved out past the lower voice's accents, the
// triplet mark comes down to the row number's line: the number steps aside, clear of it.
void SpinnerFaceSpinIt::PlaceNumber() {
    platform::TextMesh* label = numberText.Get();
    if (label == nullptr) {
        return;
    }
    const TupletMark& low = tuplets.lowerExtended;
    const platform::SceneObject* mark = low.mark.Get();
    // A y other than 0 means the mark has been moved; it counts only while one of its pieces is
    // visible.
    const bool reachesTheNumber =
        mark != nullptr && mark->LocalPosition().y != 0.0f && AnyPieceShown(low);
    glm::vec3 position = label->Object().LocalPosition();
    position.x = reachesTheNumber ? numberAsideX : 0.0f;
    label->Object().SetLocalPosition(position);
}

bool SpinnerFaceSpinIt::SnaresExtended(const QuarterData& data) const {
    return SnaresExtendedFor(spinnerType, data);
}

void SpinnerFaceSpinIt::SetLit(bool shownLit) {
    // `lit` starts false, so SetLit(false) on a new face writes no colour; paperColour is applied
    // only after the face has been lit.
    if (shownLit == lit) {
        return;
    }
    lit = shownLit;
    if (platform::MeshRenderer* plate = background.Get()) {
        plate->SetColour(shownLit ? litColour : paperColour);
    }
}

} // namespace tamboro
