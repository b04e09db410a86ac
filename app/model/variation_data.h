#pragma once

#include "app/model/quarter_data.h"
#include "app/model/spinner_type.h"
#include "app/model/variation_feel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamboro {

/// One variation (one rhythm exercise) of a pack. Records are compared by identity, so the
/// catalogue that owns them never moves them.
///
/// Face templates are referred to by name. The name is derived from the face kind:
/// `panelTemplate` is "panel.<kind>" and `playFaceTemplate` is "playface.<kind>", where
/// <kind> is SpinnerTypeName(spinnerType), for example "panel.singleVoice".
struct VariationData {
    std::string SKU;
    std::vector<QuarterData> evenData; // the beats offered for quarters 1 and 3
    std::vector<QuarterData> oddData;  // the beats offered for quarters 2 and 4
    float hearItBpm = 0.0F;            // quarter-note beats per minute
    std::string panelTemplate;
    std::string playFaceTemplate;
    std::string variationName;
    bool shouldShowStickingLabels = true;
    SpinnerType spinnerType = SpinnerType::singleVoice; // the kind of its face templates
    VariationFeel feel;                                 // straight, or swung as written
    std::string lesson; // what the groove trains, as the catalogue words it; may be empty

    /// True when a hand strikes in slot `index` (0..3) of beat `quarter` of `evenData`
    /// (isEven) or `oddData`: the hi-hat or the snare as ever, and the ride, crash, toms and
    /// cross-stick, ghost notes included. The feet alone (kick, hi-hat foot) never count. A beat or
    /// slot outside the lists logs an error and yields false.
    bool ShouldShowSticking(std::int32_t quarter, std::int32_t index, bool isEven) const;
};

/// One short line on what a variation trains: its catalogue `lesson` where it has one, else
/// read from its beats: the finest grid any drum
/// plays on ("Sixteenth-note grid", "Swung eighths"), then the first two of what stands out
/// (ghost notes, accents, open hi-hat, ride, toms, cross-stick, crash, hi-hat foot), e.g.
/// "Sixteenth-note grid · ghost notes, open hi-hat".
std::string VariationLesson(const VariationData& variation);

/// "panel.<kind>": the name of the pattern-spinner panel template of a face kind.
std::string PanelTemplateName(SpinnerType type);
/// "playface.<kind>": the name of the play-along face template of a face kind.
std::string PlayFaceTemplateName(SpinnerType type);

} // namespace tamboro
