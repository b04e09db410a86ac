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

float StrokeStep(double beat, BeatGrid grid, int stepsPerBeat, double swing) {
    const auto straight = static_cast<float>(beat * stepsPerBeat);
    return grid == BeatGrid::triplets ? straight : SwungStep(straight, stepsPerBeat, swing);
}

long SwungStepAt(double position, int stepsPerBeat, double swing) {
    if (stepsPerBeat <= 1 || !(swing > 0.0 && swing < 1.0)) {
        return static_cast<long>(std::floor(position));
    }
    const double beats = position / stepsPerBeat;
    const double beat = std::floor(beats);
    const double within = beats - beat;
    // The inverse of SwungStep's stretch, then a check against the placed steps themselves.
    const double straight =
        within < swing ? within / swing * 0.5 : 0.5 + (within - swing) / (1.0 - swing) * 0.5;
    auto step = static_cast<long>(std::floor((beat + straight) * stepsPerBeat));
    const auto placed = [stepsPerBeat, swing](long s) {
        return static_cast<double>(SwungStep(static_cast<float>(s), stepsPerBeat, swing));
    };
    while (placed(step) > position) {
        --step;
    }
    while (placed(step + 1) <= position) {
        ++step;
    }
    return step;
}

} // namespace tamboro
