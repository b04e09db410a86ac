#pragma once

#include "app/model/quarter_data.h"
#include "app/model/spinner_type.h"
#include "app/notation/beat_rows.h"
#include "app/notation/note_group.h"
#include "app/notation/rest_group.h"
#include "app/notation/spinner_face.h"
#include "platform/component.h"

#include <glm/vec4.hpp>

namespace tamboro::platform {
class MeshRenderer;
class TextMesh;
} // namespace tamboro::platform

namespace tamboro {

/// A panel of a pattern spinner: one quarter-note beat of the current variation in
/// notation, with the number of the row it stands for on a backing plate. It also serves
/// the variation previews, without the plate.
/// @code
///   face.isOdd = false;
///   face.UpdateNumber(3); // shows "3" and evenData[2] of the current variation
/// @endcode
class SpinnerFaceSpinIt : public SpinnerFace {
public:
    // Authored references.
    platform::Ref<platform::TextMesh> numberText;
    platform::Ref<NoteGroup> hihats;
    platform::Ref<NoteGroup> snares;
    platform::Ref<NoteGroup> kicks;
    platform::Ref<RestGroup> rests;
    platform::Ref<RestGroup> hihatRests;
    AddedRows drumRows{}; // the rows of ADDED_ROW_DRUMS
    TupletMarks tuplets{};
    SpinnerType spinnerType = SpinnerType::singleVoice;
    platform::Ref<platform::MeshRenderer> background;
    /// Where the row number stands across the plate when a triplet mark under the lower
    /// voice comes down to its line (0: centred, as always else).
    float numberAsideX = 0.0f;
    /// The plate's paper, and its colour while the face is lit (its quarter sounds).
    glm::vec4 paperColour{1.0f};
    glm::vec4 litColour{1.0f};

    /// The spinner's label of the row: draws the beat numbered `value`.
    void ShowValue(int value) override { UpdateNumber(value); }

    /// Shows row `number` (1-based): the number as text and element `number` − 1 of the
    /// current variation's odd list (isOdd) or even list. A number outside the list, or no
    /// current variation, is logged and leaves the beat as it was.
    void UpdateNumber(int number);

    /// Shows `data` for a preview: the number "1", no backing plate.
    void UpdatePreviewPanel(const QuarterData& data);

    /// Lights the plate (the ink stays dark on it) or puts it back to paper.
    void SetLit(bool lit);
    bool IsLit() const { return lit; }

private:
    void UpdateBeat(const QuarterData& data);
    bool SnaresExtended(const QuarterData& data) const;
    void PlaceNumber();

    bool lit = false;
};

} // namespace tamboro
