#include "app/audio/swing_feel.h"

#include <cmath>

namespace tamboro {

float SwungStep(float step, int stepsPerBeat, double swing) {
    if (stepsPerBeat <= 1) {
        return step;
    }
    const double beats = static_cast<double>(step) / stepsPerBeat;
    const double beat = std::floor(beats);
    const double within = beats - beat;
    // The first half of the beat stretches to the swing point, the second half shrinks to
    // fill the rest.
    const double moved =
        within < 0.5 ? within * 2.0 * swing : swing + (within - 0.5) * 2.0 * (1.0 - swing);
    return static_cast<float>((beat + moved) * stepsPerBeat);
}

} // namespace tamboro
