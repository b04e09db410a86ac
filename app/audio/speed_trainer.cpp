/*
 * Derives a practice tempo from a count of completed steps, using numbers the constructor fixes
 * once; callers supply the position, which is not stored here.
 */
#include "app/audio/speed_trainer.h"

#include <algorithm>
#include <cstdlib>

namespace tamboro {

// The step count rounds up: 60 to 100 by 15 gives (40 + 14) / 15 = 3, the last step being
// shortened.
SpeedTrainer::SpeedTrainer(const PracticeSettings& practice)
    : start(practice.trainerStartTempo), target(practice.trainerTargetTempo),
      step(std::max(1, std::abs(practice.trainerStep))),
      everyBars(std::max(1, practice.trainerEveryBars)),
      everyMinutes(std::max(0, practice.trainerEveryMinutes)),
      startsOver(practice.trainerStartsOver),
      stepsToTarget((std::abs(target - start) + step - 1) / step) {}

std::int32_t SpeedTrainer::TempoAfterSteps(std::int64_t steps) const {
    if (stepsToTarget == 0) {
        return start;
    }
    if (startsOver) {
        // The target takes a turn of its own: with 3 steps, step 3 plays it and step 4 wraps to 0.
        steps %= stepsToTarget + 1;
    }
    if (steps >= stepsToTarget) {
        return target;
    }
    const auto moved = static_cast<std::int32_t>(steps) * step;
    return target > start ? start + moved : start - moved;
}

std::int64_t SpeedTrainer::BarsToNextStep(std::int64_t bar) const {
    const std::int64_t steps = StepsAtBar(bar);
    if (!startsOver && steps >= stepsToTarget) {
        return 0;
    }
    return (steps + 1) * everyBars - std::max<std::int64_t>(bar, 0);
}

} // namespace tamboro
