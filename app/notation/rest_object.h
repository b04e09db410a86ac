#pragma once

#include "app/model/note_length.h"
#include "platform/component.h"

namespace tamboro {

/// The rest of one slot of a rest row, drawn from four authored pieces that are only shown
/// or hidden: quarter rest, eighth rest, the extra flag of a sixteenth rest, and the dot.
class RestObject : public platform::Component {
public:
    platform::Ref<platform::SceneObject> sixteenthRest;
    platform::Ref<platform::SceneObject> eighthRest;
    platform::Ref<platform::SceneObject> quarterRest;
    platform::Ref<platform::SceneObject> noteDot;

    /// Sets the four pieces for `length`: quarter → quarter rest; eighth → eighth rest;
    /// sixteenth → sixteenth rest; threeSixteenth → dotted sixteenth rest; threeQuarter →
    /// dotted eighth rest; any other code shows nothing.
    void UpdateNote(NoteLength length);

    /// True for eighth, sixteenth, threeSixteenth and threeQuarter.
    static bool ShouldShowEighth(NoteLength length);
    /// True for sixteenth and threeSixteenth.
    static bool ShouldShowSixteenth(NoteLength length);
};

} // namespace tamboro
