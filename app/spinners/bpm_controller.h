#pragma once

#include "app/model/tap_tempo.h"
#include "app/spinners/flick_rotation_bpm.h"
#include "platform/engine.h"

namespace tamboro {

/// The tempo spinner of the play-along screen: shown while that screen is open, and every
/// settled value, a tap included, becomes the saved tempo at once.
class BPMController : public platform::Component {
public:
    // Authored references.
    /// The object that holds the tempo spinner, shown and hidden as a whole.
    platform::Ref<platform::SceneObject> bpmSpinner;
    platform::Ref<FlickRotationBPM> bpmFlick;

    /// Shows or hides the tempo spinner and puts the saved tempo at its front.
    void DisplayBpmSpinner(bool show);
    /// The tempo spinner's MoveHandler: saves `currentIndex` (the value) as the tempo.
    void BpmChanged(FlickRotation& flick, int currentIndex);
    /// A tap of the tap-tempo button: from the fourth tap on, the tapped tempo becomes the
    /// saved tempo and the spinner turns to it.
    void TapTempoPressed();

protected:
    /// Wires the spinner and hides it: the app starts on the main screen, where the tempo
    /// spinner has no place.
    void Awake() override;

private:
    TapTempo tapper;
};

} // namespace tamboro
