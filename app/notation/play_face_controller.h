#pragma once

#include "app/model/quarter_data.h"
#include "app/model/spinner_type.h"
#include "app/notation/note_group.h"
#include "app/notation/rest_group.h"
#include "platform/engine.h"

namespace tamboro {

/// One quarter of the play-along bar: a beat of the current variation in notation, whose
/// notes flash in time.
class PlayFaceController : public platform::Component {
public:
    // Authored references.
    platform::Ref<NoteGroup> hihats;
    platform::Ref<NoteGroup> snares;
    platform::Ref<NoteGroup> kicks;
    platform::Ref<RestGroup> rests;
    platform::Ref<RestGroup> hihatRests;
    SpinnerType spinnerType = SpinnerType::singleVoice;
    /// Set by NoteController: the odd list for quarters two and four.
    bool isOdd = false;

    /// Shows element `number` (0-based) of the current variation's odd or even list. An
    /// index outside the list, or no current variation, is logged and changes nothing.
    void UpdateNumber(int number);
    /// Flashes slot `index` (0 to 3) of the hi-hat, snare and kick rows, in that order.
    void FlashNotes(int index);

private:
    void UpdateBeat(const QuarterData& data);
    bool SnaresExtended(const QuarterData& data) const;
};

} // namespace tamboro
